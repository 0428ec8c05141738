#include "game/Config.h"
#include "tests/support/Fixture.h"

#include <QTest>

class LanguesTest : public QObject {
    Q_OBJECT
private slots:
    void lecture_data();
    void lecture();
};

void LanguesTest::lecture_data()
{
}

void LanguesTest::lecture()
{
}

QTEST_MAIN(LanguesTest)
#include "langues_test.moc"
