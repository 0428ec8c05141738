/*
 * Closes any windows a test left open and fails the test, naming each of them.
 */
#include "tests/support/Suite.h"

#include "tests/support/Fenetres.h"

#include <QTest>

void Suite::fenetresFermees()
{
    const QStringList ouvertes = Fenetres::fermerToutes();
    QVERIFY2(ouvertes.isEmpty(), qPrintable(QStringLiteral("windows left open: ") + ouvertes.join(QStringLiteral(", "))));
}
