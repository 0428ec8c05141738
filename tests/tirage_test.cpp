#include "files/Profil.h"
#include "tests/support/Fixture.h"

#include <QTest>

class TirageTest : public QObject {
    Q_OBJECT
private slots:
    void lecture_data();
    void lecture();
};

void TirageTest::lecture_data()
{
}

void TirageTest::lecture()
{
}

QTEST_MAIN(TirageTest)
#include "tirage_test.moc"
