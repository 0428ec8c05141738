// A history brought up to date from a local server standing for the
// operator's: the copy kept grows by the new draws, a past draw given
// otherwise is reported, and a download that fails or does not read leaves
// the copy as it was.
#include "historique/Epoques.h"
#include "historique/MiseAJour.h"
#include "lottery/FichierFormat.h"
#include "tests/support/FixtureReseau.h"
#include "tests/support/ServeurHttp.h"
#include "tests/support/Suite.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QList<Epoques::Epoque> euromillions()
{
    return Epoques::charger(FichierFormat::charger(FixtureReseau::dossierSource() + QStringLiteral("/Formats/euromillions.json")));
}

const QByteArray Entete = "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Lucky Star 1,Lucky Star 2,UK Millionaire Maker,DrawNumber\n";
// The operator's file of the last months, newest first.
const QByteArray Premier = Entete + "18-Aug-2026,50,3,40,9,38,10,6,\"AB\",1972\n"
                                    "14-Aug-2026,49,5,48,29,39,8,4,\"CD\",1971\n";
// The next one: a new draw, the draw of the 18th given otherwise, the 14th
// gone out of its window.
const QByteArray Second = Entete + "21-Aug-2026,45,10,19,14,15,12,4,\"EF\",1973\n"
                                   "18-Aug-2026,50,3,40,9,37,10,6,\"AB\",1972\n";

QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The operator's server, the settings folder with the copy kept, and the
// rules the draws are judged by.
struct Banc {
    FixtureReseau f;
    ServeurHttp serveur;
    QTemporaryDir reglages;
    const QString copie = MiseAJour::chemin(reglages.path(), QStringLiteral("euromillions"));
    const QList<Epoques::Epoque> epoques = euromillions();

    // An update from the server answering `reponse`.
    MiseAJour::Resultat servir(const ServeurHttp::Reponse& reponse)
    {
        serveur.repondre(QStringLiteral("/csv"), reponse);
        return MiseAJour::mettreAJour(f.reseau, serveur.url(QStringLiteral("/csv")), copie, epoques);
    }
};

} // namespace

class MiseAJourTest : public Suite {
    Q_OBJECT
private slots:
    void copieQuiGrandit();
    void copieGardee_data();
    void copieGardee();
};

void MiseAJourTest::copieQuiGrandit()
{
    Banc b;
    MiseAJour::Resultat r = b.servir(ServeurHttp::Reponse::texte(Premier));
    QVERIFY(r.reussi);
    QCOMPARE(r.ajoutes, 2);
    QCOMPARE(r.total, 2);
    QVERIFY(r.changements.isEmpty());
    QCOMPARE(lire(b.copie), QByteArray("date,n1,n2,n3,n4,n5,s1,s2\n"
                                     "2026-08-14,5,29,39,48,49,4,8\n"
                                     "2026-08-18,3,9,38,40,50,6,10\n"));

    r = b.servir(ServeurHttp::Reponse::texte(Second));
    QVERIFY(r.reussi);
    QCOMPARE(r.ajoutes, 1);
    QCOMPARE(r.total, 3);
    QCOMPARE(r.changements.size(), 1);
    QCOMPARE(r.changements[0].date, QDate(2026, 8, 18));
    QCOMPARE(r.changements[0].avant, QStringLiteral("3 9 38 40 50 s6 s10"));
    QCOMPARE(r.changements[0].apres, QStringLiteral("3 9 37 40 50 s6 s10"));
    QCOMPARE(lire(b.copie), QByteArray("date,n1,n2,n3,n4,n5,s1,s2\n"
                                     "2026-08-14,5,29,39,48,49,4,8\n"
                                     "2026-08-18,3,9,37,40,50,6,10\n"
                                     "2026-08-21,10,14,15,19,45,4,12\n"));
    QVERIFY(!QFile::exists(b.copie + QStringLiteral(".telechargement")));
}

void MiseAJourTest::copieGardee_data()
{
    QTest::addColumn<ServeurHttp::Reponse>("reponse");
    QTest::addColumn<QString>("echec");
    ServeurHttp::Reponse coupee = ServeurHttp::Reponse::texte(Second);
    coupee.couperA = Second.size() / 2;
    ServeurHttp::Reponse muet;
    muet.muet = true;
    QTest::newRow("cut short") << coupee << "Telechargement";
    QTest::newRow("a server that says nothing") << muet << "Telechargement";
    QTest::newRow("not found") << ServeurHttp::Reponse::statutCorps(404, "absent") << "Telechargement";
    QTest::newRow("a page, not a history") << ServeurHttp::Reponse::texte("<html><body>Results</body></html>") << "Entete";
    QTest::newRow("rows that break the rules")
        << ServeurHttp::Reponse::texte(Entete + "21-Aug-2026,45,10,19,14,99,12,4,\"EF\",1973\n") << "SansTirage";
    QTest::newRow("past 16 MiB") << ServeurHttp::Reponse::texte(QByteArray(Historique::TailleMax + 1, '\n')) << "Telechargement";
}

// A failed update leaves the copy kept byte for byte, and nothing beside it.
void MiseAJourTest::copieGardee()
{
    QFETCH(ServeurHttp::Reponse, reponse);
    QFETCH(QString, echec);
    Banc b;
    QVERIFY(b.servir(ServeurHttp::Reponse::texte(Premier)).reussi);
    const QByteArray avant = lire(b.copie);

    const MiseAJour::Resultat r = b.servir(reponse);
    QVERIFY(!r.reussi);
    QCOMPARE(r.echec, echec);
    QCOMPARE(lire(b.copie), avant);
    QCOMPARE(QDir(QFileInfo(b.copie).absolutePath()).entryList(QDir::Files), QStringList { QStringLiteral("euromillions.csv") });
}

QTEST_MAIN(MiseAJourTest)
#include "miseajour_test.moc"
