#include "game/Config.h"
#include "tests/support/Fixture.h"

#include <QTest>

class ApplangueTest : public QObject {
    Q_OBJECT
private slots:
    void lecture_data();
    void lecture();
};

void ApplangueTest::lecture_data()
{
}

void ApplangueTest::lecture()
{
}

QTEST_MAIN(ApplangueTest)
#include "applangue_test.moc"
