#include "game/Config.h"
#include "tests/support/Fixture.h"

#include <QTest>

class StatTest : public QObject {
    Q_OBJECT
private slots:
    void lecture_data();
    void lecture();
};

void StatTest::lecture_data()
{
}

void StatTest::lecture()
{
}

QTEST_MAIN(StatTest)
#include "stat_test.moc"
