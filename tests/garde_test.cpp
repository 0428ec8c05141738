#include "base/Garde.h"
#include "tests/support/Signalements.h"
#include "tests/support/Suite.h"

#include <QCoreApplication>
#include <QTest>

#include <new>
#include <stdexcept>

// What a guard throws at, by kind.
enum class Jet { Rien, Echec, Memoire, Autre };

Q_DECLARE_METATYPE(Jet)

class GardeTest : public Suite {
    Q_OBJECT
private slots:
    void operation_data();
    void operation();
    void valeur();
    void muettes();
    void peinture();
};

namespace {

void jeter(Jet jet)
{
    switch (jet) {
    case Jet::Rien:
        return;
    case Jet::Echec:
        Echec::lever(Erreurs::AccesRefuse, QStringLiteral("Essai"), QStringLiteral("a.ini"));
    case Jet::Memoire:
        throw std::bad_alloc();
    case Jet::Autre:
        throw std::runtime_error("imprévu");
    }
}

} // namespace

void GardeTest::operation_data()
{
    QTest::addColumn<Jet>("jet");
    QTest::addColumn<int>("numero");  // of the failure reported; 0 for none
    QTest::addColumn<QString>("description");

    QTest::newRow("runs to its end") << Jet::Rien << 0 << QString();
    QTest::newRow("a failure, as raised") << Jet::Echec << Erreurs::AccesRefuse
                                          << Erreurs::description(Erreurs::AccesRefuse) + QStringLiteral(" : a.ini");
    QTest::newRow("memory running out") << Jet::Memoire << Erreurs::MemoireInsuffisante
                                        << Erreurs::description(Erreurs::MemoireInsuffisante);
    QTest::newRow("any other exception") << Jet::Autre << Erreurs::ErreurInterne << QString::fromUtf8("imprévu");
}

// A failure skips the rest of the operation and is reported once, under the
// operation's ID; nothing leaves the guard.
void GardeTest::operation()
{
    QFETCH(Jet, jet);
    QFETCH(int, numero);
    QFETCH(QString, description);

    Signalements signalements;
    bool fin = false;
    const bool reussi = Garde::operation(IdRapport::MenuRegles, [&] {
        jeter(jet);
        fin = true;
    });
    QCOMPARE(reussi, numero == 0);
    QCOMPARE(fin, numero == 0);
    if (numero == 0) {
        QVERIFY(signalements.liste.isEmpty());
        return;
    }
    QCOMPARE(signalements.ids(), QList<int> { int(IdRapport::MenuRegles) });
    QCOMPARE(signalements.liste[0].echec.numero(), numero);
    QCOMPARE(signalements.liste[0].echec.description(), description);
}

// The value of the operation, or the default once the failure is reported.
void GardeTest::valeur()
{
    Signalements signalements;
    QCOMPARE(Garde::valeur(IdRapport::LireIni, QStringLiteral("défaut"), [] { return QStringLiteral("lu"); }), QStringLiteral("lu"));
    QVERIFY(signalements.liste.isEmpty());
    QCOMPARE(Garde::valeur(IdRapport::LireIni, QStringLiteral("défaut"), [] {
        jeter(Jet::Echec);
        return QStringLiteral("lu");
    }), QStringLiteral("défaut"));
    QCOMPARE(signalements.ids(), QList<int> { int(IdRapport::LireIni) });
}

// The quiet guards answer and report nothing.
void GardeTest::muettes()
{
    Signalements signalements;
    QVERIFY(Garde::muette([] {}));
    QVERIFY(!Garde::muette([] { jeter(Jet::Echec); }));
    QCOMPARE(Garde::valeurMuette(0, [] { return 7; }), 7);
    QCOMPARE(Garde::valeurMuette(0, [] {
        jeter(Jet::Autre);
        return 7;
    }), 0);
    QVERIFY(signalements.liste.isEmpty());
}

// A paint's failure is reported once the event loop comes back, never
// inside the paint, where its box would run a loop of its own.
void GardeTest::peinture()
{
    Signalements signalements;
    Garde::peinture(IdRapport::ChargementStat, [] { jeter(Jet::Echec); });
    QVERIFY(signalements.liste.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(signalements.ids(), QList<int> { int(IdRapport::ChargementStat) });
    QCOMPARE(signalements.liste[0].echec.numero(), Erreurs::AccesRefuse);

    Garde::peinture(IdRapport::ChargementStat, [] {});
    QCoreApplication::processEvents();
    QCOMPARE(signalements.liste.size(), 1);
}

QTEST_MAIN(GardeTest)
#include "garde_test.moc"
