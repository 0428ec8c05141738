#include "game/Config.h"
#include "tests/support/Fixture.h"

#include <QTest>

class DemarrageTest : public QObject {
    Q_OBJECT
private slots:
    void lecture_data();
    void lecture();
};

void DemarrageTest::lecture_data()
{
}

void DemarrageTest::lecture()
{
}

QTEST_MAIN(DemarrageTest)
#include "demarrage_test.moc"
