#include "game/Config.h"
#include "tests/support/Fixture.h"

#include <QTest>

class FichiersTest : public QObject {
    Q_OBJECT
private slots:
    void lecture_data();
    void lecture();
};

void FichiersTest::lecture_data()
{
}

void FichiersTest::lecture()
{
}

QTEST_MAIN(FichiersTest)
#include "fichiers_test.moc"
