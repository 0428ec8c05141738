#include "game/Config.h"
#include "tests/support/Fixture.h"

#include <QTest>

class LangueformTest : public QObject {
    Q_OBJECT
private slots:
    void lecture_data();
    void lecture();
};

void LangueformTest::lecture_data()
{
}

void LangueformTest::lecture()
{
}

QTEST_MAIN(LangueformTest)
#include "langueform_test.moc"
