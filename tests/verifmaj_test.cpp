#include "game/Config.h"
#include "tests/support/Fixture.h"

#include <QTest>

class VerifmajTest : public QObject {
    Q_OBJECT
private slots:
    void lecture_data();
    void lecture();
};

void VerifmajTest::lecture_data()
{
}

void VerifmajTest::lecture()
{
}

QTEST_MAIN(VerifmajTest)
#include "verifmaj_test.moc"
