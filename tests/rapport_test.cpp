#include "base/Cp1252.h"
#include "base/Garde.h"
#include "report/RapportErreur.h"
#include "tests/support/FixtureReseau.h"
#include "tests/support/PlateformeTest.h"
#include "tests/support/ServeurHttp.h"
#include "tests/support/Suite.h"

#include <QFile>
#include <QTest>

namespace {

using Reponse = Plateforme::Reponse;

// What a download needs, and the error report installed for the guards
// while the fixture lives.
class FixtureRapport : public FixtureReseau {
public:
    explicit FixtureRapport(DelaisTelechargement delais = DelaisCourts, Plateforme* autre = nullptr)
        : FixtureReseau(delais, autre)
        , rapport(autre ? *autre : plateforme, fichierLangue, dossier, reseau)
    {
        rapport.installer();
    }

    RapportErreur rapport;
};

// A language of the test's own, so that the expected boxes do not follow
// edits of the shipped wording. Bug4 spans two lines.
const QString LangueTest = QStringLiteral(
    "[Vrel - Vobi - Main]\r\n"
    "MsgErreur=Panne\r\n"
    "Bug1=\"Erreur n° \"\r\n"
    "Bug2=\"Description : \"\r\n"
    "Bug3=\"Source : \"\r\n"
    "Bug4=Une erreur inattendue.%CRLF%Désolé.\r\n"
    "Bug5=Envoyer ce rapport ?\r\n");

const QString TitrePanne = QStringLiteral("Panne [BUG]");

// Points the report at a server of the test; the access code differs from
// the shipped one to show that it comes from the file.
void configurerRapport(const FixtureRapport& f, const QString& url, const QString& acces = QStringLiteral("clef"))
{
    f.ecrire(QStringLiteral("Rapport.cfg"),
        Cp1252::encoder(QStringLiteral("[Vrel - Vobi - Rapport]\r\nUrl=%1\r\nAcces=%2\r\n").arg(url, acces)));
}

void langueTest(FixtureRapport& f)
{
    f.ecrire(QStringLiteral("Langues/Test.lng"), Cp1252::encoder(LangueTest));
    f.langue(QStringLiteral("Test"));
}

void echouer(qint16 id, int numero, const QString& description = QStringLiteral("Panne simulée"))
{
    Garde::operation(IdRapport(id), [&] { throw Echec(numero, description, QStringLiteral("Essai")); });
}

// Its boxes fail, as a platform that cannot show one would.
class PlateformeSansBoite : public PlateformeTest {
public:
    Reponse boiteMessage(const QString& texte, const QString& titre, Boutons boutons, Icone icone) override
    {
        PlateformeTest::boiteMessage(texte, titre, boutons, icone);
        Echec::lever(Erreurs::ErreurInterne, QStringLiteral("Plateforme"), QStringLiteral("boîte"));
    }
};

} // namespace

class RapportTest : public Suite {
    Q_OBJECT
private slots:

    void boite_data();
    void boite();
    void envoi_data();
    void envoi();
    void envoiSansReponse_data();
    void envoiSansReponse();
    void rapportsImbriques();
    void envoisDifferes();
    void reponseBornee_data();
    void reponseBornee();
    void boiteQuiEchoue();
    void erreurTxtIndelebile();
    void rapportLivreParLaConfiguration();
};

void RapportTest::boite_data()
{
    QTest::addColumn<bool>("avecLangue");
    QTest::addColumn<qint16>("id");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("titre");

    QTest::newRow("language texts")
        << true << qint16(22) << 13
        << QStringLiteral("Erreur n° 13\r\nDescription : Panne simulée\r\nSource : Essai\r\nID : 22\r\n"
                          "Une erreur inattendue.\r\nDésolé.\r\n\r\nEnvoyer ce rapport ?")
        << TitrePanne;
    QTest::newRow("no language file yet")
        << false << qint16(3) << 6
        << QStringLiteral("6\r\nPanne simulée\r\nEssai\r\nID : 3\r\n\r\n\r\n")
        << QStringLiteral(" [BUG]");
    // Past the 16-bit range the number is shown as it is, not wrapped.
    QTest::newRow("number past 16 bits")
        << false << qint16(0) << 70000
        << QStringLiteral("70000\r\nPanne simulée\r\nEssai\r\nID : 0\r\n\r\n\r\n")
        << QStringLiteral(" [BUG]");
}

// Answering No: the box as composed, nothing sent, "erreur.txt" untouched.
void RapportTest::boite()
{
    QFETCH(bool, avecLangue);
    QFETCH(qint16, id);
    QFETCH(int, numero);
    QFETCH(QString, texte);
    QFETCH(QString, titre);

    FixtureRapport f;
    if (avecLangue)
        langueTest(f);
    ServeurHttp serveur;
    configurerRapport(f, serveur.url(QStringLiteral("/bug.php")));
    f.ecrire(QStringLiteral("erreur.txt"), "ancienne réponse");
    PlateformeTest& p = f.plateforme;
    p.attendre(titre, Reponse::Non);

    echouer(id, numero);

    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(p.boites.size(), 1);
    QCOMPARE(p.boites[0].texte, texte);
    QCOMPARE(p.boites[0].titre, titre);
    QCOMPARE(p.boites[0].boutons, Plateforme::Boutons::OuiNon);
    QCOMPARE(p.boites[0].icone, Plateforme::Icone::Erreur);
    QVERIFY(serveur.requetes.isEmpty());
    QCOMPARE(Dossiers::lire(f.programme(QStringLiteral("erreur.txt"))), QByteArray("ancienne réponse"));
}

void RapportTest::envoi_data()
{
    QTest::addColumn<QString>("description");
    QTest::newRow("plain") << QStringLiteral("Dépassement de capacité");
    QTest::newRow("query characters") << QStringLiteral("a & b = c #d +e ?f %20 <br />");
}

// Answering Yes: one GET whose decoded query holds exactly the three keys,
// the report text intact, and the server's answer stored in "erreur.txt".
void RapportTest::envoi()
{
    QFETCH(QString, description);
    FixtureRapport f;
    langueTest(f);
    ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/bug.php"), ServeurHttp::Reponse::texte("Merci pour le rapport."));
    configurerRapport(f, serveur.url(QStringLiteral("/bug.php")));
    f.ecrire(QStringLiteral("erreur.txt"), QByteArray(500, 'x'));
    PlateformeTest& p = f.plateforme;
    p.attendre(TitrePanne, Reponse::Oui);

    echouer(2, 6, description);

    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(serveur.requetes.size(), 1);
    const ServeurHttp::Requete& requete = serveur.requetes.first();
    QCOMPARE(requete.methode, QByteArray("GET"));
    QCOMPARE(requete.chemin, QStringLiteral("/bug.php"));
    QCOMPARE(requete.parametres.size(), 3);
    QCOMPARE(requete.parametres[0].first, QByteArray("acces"));
    QCOMPARE(requete.parametres[1].first, QByteArray("prog"));
    QCOMPARE(requete.parametres[2].first, QByteArray("bug"));
    QCOMPARE(Cp1252::decoder(requete.parametre("acces")), QStringLiteral("clef"));
    QCOMPARE(Cp1252::decoder(requete.parametre("prog")), QStringLiteral("Vobi v2"));
    QCOMPARE(Cp1252::decoder(requete.parametre("bug")),
        QStringLiteral("Erreur n°6<br />Description : ") + description
            + QStringLiteral("<br />Source : Essai<br />ID : 2<br />Version : 2.0.0.4"));
    QCOMPARE(Dossiers::lire(f.programme(QStringLiteral("erreur.txt"))), QByteArray("Merci pour le rapport."));
}

void RapportTest::envoiSansReponse_data()
{
    // The report address of Rapport.cfg, "{serveur}" standing for the test's
    // server, which knows no page; none: there is no Rapport.cfg.
    QTest::addColumn<QString>("adresse");
    QTest::newRow("server out of reach") << QStringLiteral("http://127.0.0.1:%1/bug.php").arg(ServeurHttp::portFerme());
    QTest::newRow("server answers 404") << QStringLiteral("{serveur}/bug.php");
    QTest::newRow("no report address") << QString();
}

// A sending that fails shows nothing more and leaves no "erreur.txt".
void RapportTest::envoiSansReponse()
{
    QFETCH(QString, adresse);
    FixtureRapport f;
    langueTest(f);
    ServeurHttp serveur;
    if (adresse.isNull())
        QVERIFY(QFile::remove(f.programme(QStringLiteral("Rapport.cfg"))));
    else
        configurerRapport(f, adresse.replace(QLatin1String("{serveur}"), serveur.url({})));
    f.ecrire(QStringLiteral("erreur.txt"), "ancienne réponse");
    PlateformeTest& p = f.plateforme;
    p.attendre(TitrePanne, Reponse::Oui);

    QVERIFY(!Garde::operation(IdRapport::Tirage, [] { Echec::lever(Erreurs::Depassement, QStringLiteral("Compte16")); }));

    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QVERIFY(!QFile::exists(f.programme(QStringLiteral("erreur.txt"))));
}

// Failures raised while a report's box is open are the report's own: the
// first is shown in a report inside it, the others are dropped, and nothing
// that fails inside that inner report is shown at all.
void RapportTest::rapportsImbriques()
{
    FixtureRapport f;
    langueTest(f);
    PlateformeTest& p = f.plateforme;
    int levees = 0;
    const std::function<void(const PlateformeTest::Boite&)> relancer = [&](const PlateformeTest::Boite&) {
        for (int i = 0; i < 3; ++i) {
            ++levees;
            echouer(qint16(100 + levees), 5);
        }
    };
    p.attendre(TitrePanne, Reponse::Non, relancer).attendre(TitrePanne, Reponse::Non, relancer);

    echouer(2, 6);

    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(levees, 6);
    QCOMPARE(p.boites.size(), 2);
    QVERIFY(p.boites[0].texte.contains(QLatin1String("\r\nID : 2\r\n")));
    QVERIFY(p.boites[1].texte.contains(QLatin1String("\r\nID : 101\r\n")));

    // Once unwound, reports show again.
    p.attendre(TitrePanne, Reponse::Non);
    echouer(2, 6);
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
}

// Held back, the reports accepted go later, in order, and only they; from
// then on a report goes at once.
void RapportTest::envoisDifferes()
{
    FixtureRapport f;
    langueTest(f);
    ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/bug.php"), ServeurHttp::Reponse::texte("Merci."));
    configurerRapport(f, serveur.url(QStringLiteral("/bug.php")));
    PlateformeTest& p = f.plateforme;
    p.attendre(TitrePanne, Reponse::Oui).attendre(TitrePanne, Reponse::Non).attendre(TitrePanne, Reponse::Oui);

    f.rapport.differerEnvois();
    echouer(3, 6);
    echouer(4, 6);
    echouer(22, 6);
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QTest::qWait(50);
    QVERIFY(serveur.requetes.isEmpty());

    f.rapport.envoyerDifferes();
    auto id = [&serveur](qsizetype i) { return Cp1252::decoder(serveur.requetes[i].parametre("bug")).section(QStringLiteral("<br />"), 3, 3); };
    QCOMPARE(serveur.requetes.size(), 2);
    QCOMPARE(id(0), QStringLiteral("ID : 3"));
    QCOMPARE(id(1), QStringLiteral("ID : 22"));
    QCOMPARE(Dossiers::lire(f.programme(QStringLiteral("erreur.txt"))), QByteArray("Merci."));

    p.attendre(TitrePanne, Reponse::Oui);
    echouer(2, 6);
    QCOMPARE(serveur.requetes.size(), 3);
    QCOMPARE(id(2), QStringLiteral("ID : 2"));
}

void RapportTest::reponseBornee_data()
{
    QTest::addColumn<QByteArray>("reglage");
    QTest::addColumn<qsizetype>("taille");
    QTest::addColumn<bool>("gardee");
    QTest::newRow("a few KiB") << QByteArray() << qsizetype(16 * 1024) << true;
    QTest::newRow("past the bound") << QByteArray() << qsizetype(16 * 1024 + 1) << false;
    QTest::newRow("a megabyte") << QByteArray() << qsizetype(1024 * 1024) << false;
    QTest::newRow("raised by the setting") << QByteArray("TailleMax=2000000\r\n") << qsizetype(1024 * 1024) << true;
    QTest::newRow("a setting cannot lower it") << QByteArray("TailleMax=10\r\n") << qsizetype(1000) << true;
}

// The server's answer is stored only up to its bound; past it the sending
// fails and nothing stays, not even the older answer.
void RapportTest::reponseBornee()
{
    QFETCH(QByteArray, reglage);
    QFETCH(qsizetype, taille);
    QFETCH(bool, gardee);
    FixtureRapport f;
    langueTest(f);
    ServeurHttp serveur;
    const QByteArray reponse(taille, 'M');
    serveur.repondre(QStringLiteral("/bug.php"), ServeurHttp::Reponse::texte(reponse));
    f.ecrire(QStringLiteral("Rapport.cfg"),
        "[Vrel - Vobi - Rapport]\r\nUrl=" + serveur.url(QStringLiteral("/bug.php")).toLatin1() + "\r\nAcces=clef\r\n" + reglage);
    f.ecrire(QStringLiteral("erreur.txt"), "ancienne réponse");
    PlateformeTest& p = f.plateforme;
    p.attendre(TitrePanne, Reponse::Oui);

    echouer(2, 6);

    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(serveur.requetes.size(), 1);
    QCOMPARE(Dossiers::lire(f.programme(QStringLiteral("erreur.txt"))), gardee ? reponse : QByteArray());
    QCOMPARE(QFile::exists(f.programme(QStringLiteral("erreur.txt"))), gardee);
}

namespace {

// A report answered Yes whose own work fails: the failure goes nowhere, the
// guard ends normally, and nothing is left behind that would silence the
// next report.
void echecMuet(FixtureRapport& f, PlateformeTest& p, qsizetype requetes)
{
    langueTest(f);
    ServeurHttp serveur;
    configurerRapport(f, serveur.url(QStringLiteral("/absent")));
    p.attendre(TitrePanne, Reponse::Oui);

    QVERIFY(!Garde::operation(IdRapport::Tirage, [] { Echec::lever(Erreurs::Depassement, QStringLiteral("Compte16")); }));

    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(p.boites.size(), 1);
    QCOMPARE(serveur.requetes.size(), requetes);

    p.attendre(TitrePanne, Reponse::Non);
    echouer(2, 6);
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
}

} // namespace

void RapportTest::boiteQuiEchoue()
{
    PlateformeSansBoite p;
    FixtureRapport f(FixtureRapport::DelaisCourts, &p);
    echecMuet(f, p, 0);
}

// A failed sending must remove "erreur.txt", here a folder that holds a file.
void RapportTest::erreurTxtIndelebile()
{
    FixtureRapport f;
    f.ecrire(QStringLiteral("erreur.txt/garde"), "x");
    echecMuet(f, f.plateforme, 1);
}

// The shipped Rapport.cfg names the maker's server and the access code.
void RapportTest::rapportLivreParLaConfiguration()
{
    FixtureRapport f;
    const QString url = f.rapport.urlRapport(IdRapport::AppLangue, Echec(6, QStringLiteral("x"), QStringLiteral("y")));
    QVERIFY2(url.startsWith(QLatin1String("https://www.vrel.fr/bug.php?acces=vuno&prog=Vobi%20v2&bug=Erreur%20n%B06%3Cbr")), qPrintable(url));
}

QTEST_MAIN(RapportTest)
#include "rapport_test.moc"
