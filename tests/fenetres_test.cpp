#include "game/Config.h"
#include "tests/support/Fixture.h"

#include <QTest>

class FenetresTest : public QObject {
    Q_OBJECT
private slots:
    void lecture_data();
    void lecture();
};

void FenetresTest::lecture_data()
{
}

void FenetresTest::lecture()
{
}

QTEST_MAIN(FenetresTest)
#include "fenetres_test.moc"
