#include "game/Config.h"
#include "tests/support/Fixture.h"

#include <QTest>

class RapportTest : public QObject {
    Q_OBJECT
private slots:
    void lecture_data();
    void lecture();
};

void RapportTest::lecture_data()
{
}

void RapportTest::lecture()
{
}

QTEST_MAIN(RapportTest)
#include "rapport_test.moc"
