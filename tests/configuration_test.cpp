#include "game/Config.h"
#include "tests/support/Fixture.h"

#include <QTest>

class ConfigurationTest : public QObject {
    Q_OBJECT
private slots:
    void lecture_data();
    void lecture();
};

void ConfigurationTest::lecture_data()
{
}

void ConfigurationTest::lecture()
{
}

QTEST_MAIN(ConfigurationTest)
#include "configuration_test.moc"
