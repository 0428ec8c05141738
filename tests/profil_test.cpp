#include "files/Profil.h"
#include "tests/support/Fixture.h"

#include <QTest>

class ProfilTest : public QObject {
    Q_OBJECT
private slots:
    void lecture_data();
    void lecture();
};

void ProfilTest::lecture_data()
{
}

void ProfilTest::lecture()
{
}

QTEST_MAIN(ProfilTest)
#include "profil_test.moc"
