#include "game/Config.h"
#include "tests/support/Fixture.h"

#include <QTest>

class TelechargerTest : public QObject {
    Q_OBJECT
private slots:
    void lecture_data();
    void lecture();
};

void TelechargerTest::lecture_data()
{
}

void TelechargerTest::lecture()
{
}

QTEST_MAIN(TelechargerTest)
#include "telecharger_test.moc"
