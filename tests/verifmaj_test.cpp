#include "files/Configuration.h"
#include "files/Profil.h"
#include "game/Adresses.h"
#include "game/Config.h"
#include "game/Main.h"
#include "net/Echec.h"
#include "net/Telecharger.h"
#include "net/VerifMaj.h"
#include "tests/support/Fenetres.h"
#include "tests/support/Fixture.h"
#include "tests/support/PlateformeTest.h"
#include "tests/support/ServeurHttp.h"
#include "windows/Fenetre.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <utility>

using namespace MiseAJour;
using Reponse = Plateforme::Reponse;

namespace {

const QString TitreErreur = QStringLiteral("Erreur [BUG]");

// A program folder whose Update.cfg points at the test's server.
void pointerVers(const Fixture& fixture, const QString& url)
{
    fixture.ecrire(QStringLiteral("Update.cfg"), "Url=" + url.toLatin1() + "\r\nVers=Version.txt\r\n");
}

// Expects the error box of each report ID, in order, answered No.
void attendreRapports(PlateformeTest& plateforme, const QStringList& ids)
{
    for (const QString& id : ids) {
        plateforme.attendre(TitreErreur, Reponse::Non, [id](const PlateformeTest::Boite& b) {
            QVERIFY2(b.texte.contains(QStringLiteral("ID : ") + id + QStringLiteral("\r\n")), qPrintable(b.texte));
        });
    }
}

} // namespace

class VerifmajTest : public QObject {
    Q_OBJECT
private slots:
    void lignes_data();
    void lignes();
    void comparaison_data();
    void comparaison();
    void versionIllisible_data();
    void versionIllisible();
    void fichiers_data();
    void fichiers();
    void verification_data();
    void verification();
    void demarrage_data();
    void demarrage();
    void menuMiseAJour_data();
    void menuMiseAJour();
    void adressesLivrees();
    void cleanup();
};

void VerifmajTest::cleanup()
{
    const QStringList ouvertes = Fenetres::fermerToutes();
    QVERIFY2(ouvertes.isEmpty(), qPrintable(ouvertes.join(u' ')));
}

// The update answer decides whether a program is started: the shipped
// addresses are all fetched or opened over https.
void VerifmajTest::adressesLivrees()
{
    QFile cfg(Fixture::dossierSource() + QStringLiteral("/Update.cfg"));
    QVERIFY(cfg.open(QIODevice::ReadOnly));
    QVERIFY(LireReglages(QString::fromLatin1(cfg.readAll())).url.startsWith(QLatin1String("https://")));
    for (const char* adresse : { Adresses::SiteSociete, Adresses::SiteProduit, Adresses::Don })
        QVERIFY2(QByteArray(adresse).startsWith("https://"), adresse);
}

void VerifmajTest::lignes_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QStringList>("lignes");

    QTest::newRow("vide") << "" << QStringList {};
    QTest::newRow("sans fin de ligne") << "a" << QStringList { "a" };
    QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList { "a", "b" };
    QTest::newRow("CR seul") << "a\rb" << QStringList { "a", "b" };
    QTest::newRow("LF seul ne coupe pas") << "a\nb\r\n" << QStringList { "a\nb" };
    QTest::newRow("derniere ligne vide") << "a\r\n\r\n" << QStringList { "a", "" };
    QTest::newRow("CR CR LF") << "a\r\r\n" << QStringList { "a", "" };
}

void VerifmajTest::lignes()
{
    QFETCH(QString, texte);
    QFETCH(QStringList, lignes);
    QCOMPARE(Lignes(texte), lignes);
}

void VerifmajTest::comparaison_data()
{
    QTest::addColumn<QString>("installee");
    QTest::addColumn<QString>("publiee");
    QTest::addColumn<bool>("plusRecente");

    QTest::newRow("egales") << "2.0.0.4" << "2.0.0.4" << false;
    QTest::newRow("revision suivante") << "2.0.0.4" << "2.0.0.5" << true;
    QTest::newRow("plus ancienne") << "2.0.0.5" << "2.0.0.4" << false;
    // Read as one number, 2.0.0.10 would be 20010 against 2100.
    QTest::newRow("2.0.0.10 puis 2.1.0.0") << "2.0.0.10" << "2.1.0.0" << true;
    QTest::newRow("2.1.0.0 puis 2.0.0.10") << "2.1.0.0" << "2.0.0.10" << false;
    // Read as one number, 32768 would overflow.
    QTest::newRow("3.2.7.68") << "2.0.0.4" << "3.2.7.68" << true;
    QTest::newRow("zeros en tete") << "2.0.0.04" << "2.0.0.4" << false;
    QTest::newRow("parties manquantes a zero") << "2.1" << "2.1.0.0" << false;
    QTest::newRow("partie manquante plus petite") << "2.1" << "2.1.0.1" << true;
    QTest::newRow("blancs et fin de ligne") << " 2.0.0.4\r\n" << "2.0.0.4\t" << false;
    QTest::newRow("parties au-dela de 64 bits")
        << "2.0.0.99999999999999999999" << "2.0.0.100000000000000000000" << true;
}

void VerifmajTest::comparaison()
{
    QFETCH(QString, installee);
    QFETCH(QString, publiee);
    QFETCH(bool, plusRecente);
    QCOMPARE(Anterieure(Version(installee), Version(publiee)), plusRecente);
}

void VerifmajTest::versionIllisible_data()
{
    QTest::addColumn<QString>("texte");

    QTest::newRow("vide") << "";
    QTest::newRow("blancs") << " \r\n";
    QTest::newRow("lettre") << "2.0.a.4";
    QTest::newRow("partie vide") << "2..0.4";
    QTest::newRow("point final") << "2.0.0.4.";
    QTest::newRow("signe") << "2.0.0.-4";
    QTest::newRow("blanc dans une partie") << "2.0. 0.4";
    QTest::newRow("chiffres arabes-indiens") << QString::fromUtf8("2.0.0.\u0664");
}

void VerifmajTest::versionIllisible()
{
    QFETCH(QString, texte);
    try {
        Version(texte);
        QFAIL("the version was read");
    } catch (const Echec& echec) {
        QCOMPARE(echec.numero(), Erreurs::TypeIncompatible);
    }
}

// The three update files as the check reads them: skipped characters, which
// line counts, and what is too short to read.
void VerifmajTest::fichiers_data()
{
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("contenu");
    QTest::addColumn<QString>("lu");  // empty: a failure

    QTest::newRow("Update.cfg") << "cfg" << "Url=http://a/v.txt\r\nVers=Version.txt\r\nplus\r\n"
                                << "http://a/v.txt|Version.txt";
    QTest::newRow("Update.cfg, prefixes quelconques") << "cfg" << "abcdhttp://a\rvwxyzV.txt" << "http://a|V.txt";
    QTest::newRow("Update.cfg, une ligne") << "cfg" << "Url=http://a\r\n" << "";
    QTest::newRow("Update.cfg, ligne 2 trop courte") << "cfg" << "Url=http://a\r\nVer\r\n" << "";
    QTest::newRow("version locale") << "version" << "Ver=2.0.0.4\r\n" << "2.0.0.4";
    QTest::newRow("version locale de 4 caracteres") << "version" << "Ver=" << "";
    QTest::newRow("version locale vide") << "version" << "" << "";
    QTest::newRow("ver.tmp, champs") << "publiee" << "Ver=2.0.0.5;notes;x" << "2.0.0.5";
    QTest::newRow("ver.tmp, derniere ligne") << "publiee" << "Ver=2.0.0.9;a\r\nVer=2.0.0.5;b\r\n" << "2.0.0.5";
    QTest::newRow("ver.tmp, vide") << "publiee" << "" << "aucune";
    QTest::newRow("ver.tmp, derniere ligne vide") << "publiee" << "Ver=2.0.0.5\r\n\r\n" << "";
    QTest::newRow("ver.tmp, premier champ court") << "publiee" << "Ver;2.0.0.5" << "";
}

void VerifmajTest::fichiers()
{
    QFETCH(QString, fichier);
    QFETCH(QString, contenu);
    QFETCH(QString, lu);

    auto lire = [&]() -> QString {
        if (fichier == QLatin1String("cfg")) {
            const Reglages r = LireReglages(contenu);
            return r.url + QLatin1Char('|') + r.fichierVersion;
        }
        if (fichier == QLatin1String("version"))
            return VersionInstallee(contenu).join(QLatin1Char('.'));
        const auto v = VersionPubliee(contenu);
        return v ? v->join(QLatin1Char('.')) : QStringLiteral("aucune");
    };
    if (lu.isEmpty())
        QVERIFY_THROWS_EXCEPTION(Echec, lire());
    else
        QCOMPARE(lire(), lu);
}

void VerifmajTest::verification_data()
{
    QTest::addColumn<QString>("mise");  // what differs from a server that answers
    QTest::addColumn<QByteArray>("installee");
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<bool>("plusRecente");
    QTest::addColumn<QStringList>("rapports");
    QTest::addColumn<bool>("verTmpReste");

    const QByteArray v2004 = "Ver=2.0.0.4\r\n";
    const QStringList aucun;
    QTest::newRow("egales") << "" << v2004 << QByteArray("Ver=2.0.0.4;notes") << false << aucun << false;
    QTest::newRow("plus recente") << "" << v2004 << QByteArray("Ver=2.0.0.5;notes\r\n") << true << aucun << false;
    QTest::newRow("2.0.0.10 puis 2.1.0.0") << "" << QByteArray("Ver=2.0.0.10") << QByteArray("Ver=2.1.0.0") << true
                                           << aucun << false;
    QTest::newRow("3.2.7.68") << "" << v2004 << QByteArray("Ver=3.2.7.68") << true << aucun << false;
    QTest::newRow("seule la derniere ligne compte") << "" << QByteArray("Ver=2.0.0.6")
                                                    << QByteArray("Ver=2.0.0.9;a\r\nVer=2.0.0.5;b\r\n") << false << aucun
                                                    << false;
    QTest::newRow("description vide") << "" << v2004 << QByteArray() << false << aucun << false;
    QTest::newRow("derniere ligne vide") << "" << v2004 << QByteArray("Ver=2.0.0.5\r\n\r\n") << false
                                         << QStringList { "26" } << true;
    QTest::newRow("version publiee illisible") << "" << v2004 << QByteArray("Ver=2.0.x.5") << false
                                               << QStringList { "26" } << true;
    QTest::newRow("404") << "404" << v2004 << QByteArray() << false << aucun << false;
    QTest::newRow("serveur injoignable") << "injoignable" << v2004 << QByteArray() << false << aucun << false;
    QTest::newRow("Update.cfg absent") << "sans Update.cfg" << v2004 << QByteArray("Ver=2.0.0.5") << false
                                       << QStringList { "26" } << false;
    QTest::newRow("Update.cfg tenu ouvert") << "Update.cfg tenu" << v2004 << QByteArray("Ver=2.0.0.5") << false << aucun
                                            << false;
#ifndef Q_OS_WIN
    // Held from the moment it is written (the holder reaches it through
    // /proc): the check leaves it to its holder.
    QTest::newRow("ver.tmp tenu ouvert") << "ver.tmp tenu" << v2004 << QByteArray("Ver=2.0.0.5") << false << aucun << true;
#endif
    QTest::newRow("fichier de version absent") << "sans version" << v2004 << QByteArray("Ver=2.0.0.5") << false
                                               << QStringList { "27", "26" } << false;
}

void VerifmajTest::verification()
{
    QFETCH(QString, mise);
    QFETCH(QByteArray, installee);
    QFETCH(QByteArray, description);
    QFETCH(bool, plusRecente);
    QFETCH(QStringList, rapports);
    QFETCH(bool, verTmpReste);

    Fixture fixture;
    fixture.langue();
    ServeurHttp serveur;
    const QString chemin = QStringLiteral("/vobi/version.txt");
    if (mise != QLatin1String("404"))
        serveur.repondre(chemin, ServeurHttp::Reponse::texte(description));
    pointerVers(fixture, mise == QLatin1String("injoignable")
            ? QStringLiteral("http://127.0.0.1:%1/vobi/version.txt").arg(ServeurHttp::portFerme())
            : serveur.url(chemin));
    fixture.ecrire(QStringLiteral("Version.txt"), installee);
    if (mise == QLatin1String("sans Update.cfg"))
        QVERIFY(QFile::remove(fixture.programme(QStringLiteral("Update.cfg"))));
    if (mise == QLatin1String("sans version"))
        QVERIFY(QFile::remove(fixture.programme(QStringLiteral("Version.txt"))));
    QProcess autre;
    if (mise == QLatin1String("Update.cfg tenu"))
        QVERIFY(Fixture::tenirOuvert(autre, fixture.programme(QStringLiteral("Update.cfg"))));
    if (mise == QLatin1String("ver.tmp tenu")) {
        // The download writes beside "ver.tmp" and renames onto it once
        // complete: another process opens the file being written, through
        // this process's descriptor, and so holds "ver.tmp" when it appears.
        Fonctions::ObserverMorceaux([&](qsizetype) {
            const QDir descripteurs(QStringLiteral("/proc/self/fd"));
            for (const QFileInfo& fd : descripteurs.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
                if (autre.state() == QProcess::NotRunning && fd.symLinkTarget().startsWith(fixture.programme() + u'/')) {
                    const QString lien = QStringLiteral("/proc/%1/fd/%2").arg(QCoreApplication::applicationPid()).arg(fd.fileName());
                    QVERIFY(Fixture::tenirOuvert(autre, lien));
                }
            }
        });
    }
    PlateformeTest plateforme;
    attendreRapports(plateforme, rapports);

    QCOMPARE(Fonctions::VerifMaj(), plusRecente);
    Fonctions::ObserverMorceaux({});
    if (mise == QLatin1String("ver.tmp tenu"))
        QVERIFY(autre.state() != QProcess::NotRunning);

    QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));
    QCOMPARE(QFile::exists(fixture.programme(QStringLiteral("ver.tmp"))), verTmpReste);
    // Nothing is fetched unless the update files could be read.
    const bool lus = mise.isEmpty() || mise == QLatin1String("404") || mise == QLatin1String("ver.tmp tenu");
    QCOMPARE(serveur.requetes.size(), lus ? 1 : 0);
    if (autre.state() != QProcess::NotRunning) {
        autre.kill();
        autre.waitForFinished();
    }
}

void VerifmajTest::demarrage_data()
{
    QTest::addColumn<QByteArray>("publiee");
    QTest::addColumn<bool>("question");
    QTest::addColumn<Reponse>("reponse");
    QTest::addColumn<bool>("lancementImpossible");
    QTest::addColumn<bool>("tire");        // a draw made while the check ran
    QTest::addColumn<bool>("verrouTenu");  // the settings file's lock held by another copy

    QTest::newRow("rien de nouveau") << QByteArray("Ver=2.0.0.4") << false << Reponse::Non << false << false << false;
    QTest::newRow("Non") << QByteArray("Ver=2.0.0.5") << true << Reponse::Non << false << true << false;
    QTest::newRow("Oui") << QByteArray("Ver=2.0.0.5") << true << Reponse::Oui << false << false << false;
    QTest::newRow("Oui, Update.exe introuvable") << QByteArray("Ver=2.0.0.5") << true << Reponse::Oui << true << false << false;
    QTest::newRow("Oui après un tirage") << QByteArray("Ver=2.0.0.5") << true << Reponse::Oui << false << true << false;
    QTest::newRow("Oui après un tirage, écriture impossible")
        << QByteArray("Ver=2.0.0.5") << true << Reponse::Oui << false << true << true;
}

// Once the window is up, the start-up offers a newer version; Yes writes what
// changed, launches the updater and ends at once. A write that fails keeps
// the program open, with the draw.
void VerifmajTest::demarrage()
{
    QFETCH(QByteArray, publiee);
    QFETCH(bool, question);
    QFETCH(Reponse, reponse);
    QFETCH(bool, lancementImpossible);
    QFETCH(bool, tire);
    QFETCH(bool, verrouTenu);

    Fixture fixture;
    ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/v"), ServeurHttp::Reponse::texte(publiee));
    pointerVers(fixture, serveur.url(QStringLiteral("/v")));
    PlateformeTest plateforme;
    plateforme.lancementImpossible = lancementImpossible;
    if (question) {
        const QString langue = fixture.programme(QStringLiteral("Langues/Francais.lng"));
        auto texte = [&langue](const char* cle) {
            return Fonctions::LireIni(langue, QStringLiteral("Vrel - Vobi - Main"), QString::fromLatin1(cle));
        };
        const QString message = texte("UpdateMess1") + QStringLiteral("\r\n\r\n") + texte("UpdateMess2");
        QVERIFY(!texte("UpdateMess1").isEmpty());
        plateforme.attendre(texte("UpdateTitre"), reponse, [message](const PlateformeTest::Boite& b) {
            QCOMPARE(b.texte, message);
            QCOMPARE(b.boutons, Plateforme::Boutons::OuiNon);
            QCOMPARE(b.icone, Plateforme::Icone::Information);
        });
    }
    if (lancementImpossible)
        attendreRapports(plateforme, { QStringLiteral("3") });
    if (verrouTenu)
        attendreRapports(plateforme, { QStringLiteral("5") });
    Main principale;
    principale.Form_Initialize();
    // The check waits for the window: the start-up has run whole.
    QVERIFY(plateforme.boites.isEmpty());
    QVERIFY(!principale.Label1->text().isEmpty());
    if (tire)
        ++Fonctions::Config.TirageTotal;
    QVERIFY(QDir().mkpath(QFileInfo(Fonctions::CheminConfig()).path()));
    QLockFile verrou(Fonctions::CheminConfig() + QStringLiteral(".lock"));
    const int delaiAvant = std::exchange(Fonctions::DelaiVerrouConfig, 200);
    const auto retablir = qScopeGuard([delaiAvant] { Fonctions::DelaiVerrouConfig = delaiAvant; });
    if (verrouTenu)
        QVERIFY(verrou.tryLock());

    const bool fin = reponse == Reponse::Oui && !lancementImpossible && !verrouTenu;
    if (fin)
        QVERIFY_THROWS_EXCEPTION(FinImmediate, principale.EtapeMiseAJour());
    else
        principale.EtapeMiseAJour();

    QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));
    QVERIFY(principale.OptUpdate->isChecked());
    QCOMPARE(plateforme.termine, fin);
    if (fin) {
        QCOMPARE(plateforme.lancements.size(), 1);
        QCOMPARE(plateforme.lancements[0].programme, fixture.programme(QStringLiteral("Update.exe")));
        QCOMPARE(plateforme.lancements[0].style, Plateforme::Style::NormalAvecFocus);
    } else {
        QVERIFY(plateforme.lancements.isEmpty());
    }
    // Yes writes only what changed since the start, before the launch.
    QCOMPARE(fixture.lireReglages().contains("\r\nTirageTotal=1\r\n"), fin && tire);
    QCOMPARE(fixture.lireReglages().isEmpty(), !fin || !tire);
    QCOMPARE(qint16(Fonctions::Config.TirageTotal), tire ? 1 : 0);
}

void VerifmajTest::menuMiseAJour_data()
{
    QTest::addColumn<bool>("programme");

    QTest::newRow("sans Update.exe") << false;
    QTest::newRow("avec Update.exe") << true;
}

// Help > Update launches the updater, when there is one, and quits through
// the shut-down, which writes the settings.
void VerifmajTest::menuMiseAJour()
{
    QFETCH(bool, programme);

    Fixture fixture;
    fixture.langue();
    if (programme)
        fixture.ecrire(QStringLiteral("Update.exe"), "#!/bin/sh\n");
    PlateformeTest plateforme;
    Main principale;
    Fenetre::Montrer(&principale);

    principale.Maj->trigger();

    QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));
    QCOMPARE(plateforme.lancements.size(), programme ? 1 : 0);
    if (programme) {
        QCOMPARE(plateforme.lancements[0].programme, fixture.programme(QStringLiteral("Update.exe")));
        QCOMPARE(plateforme.lancements[0].style, Plateforme::Style::NormalAvecFocus);
    }
    QCOMPARE(principale.isVisible(), !programme);
    QCOMPARE(fixture.lireReglages().isEmpty(), !programme);
    QVERIFY(!plateforme.termine);
    principale.close();
}

QTEST_MAIN(VerifmajTest)
#include "verifmaj_test.moc"
