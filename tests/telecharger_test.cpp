#include "base/Sections.h"
#include "game/Config.h"
#include "net/Telecharger.h"
#include "tests/support/Fenetres.h"
#include "tests/support/Fixture.h"
#include "tests/support/PlateformeTest.h"
#include "tests/support/ServeurHttp.h"
#include "tests/support/Suite.h"
#include "windows/Main.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using std::chrono_literals::operator""ms;
using std::chrono_literals::operator""s;

namespace {

// Every test starts from an older, longer file at the destination: a success
// must replace it exactly, a failure must leave nothing.
const QByteArray Ancien(6000, 'A');

QByteArray motif(qsizetype taille)
{
    QByteArray octets(taille, Qt::Uninitialized);
    for (qsizetype i = 0; i < taille; ++i)
        octets[i] = char(i * 7 % 251);
    return octets;
}

QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ServeurHttp::Reponse avec(ServeurHttp::Reponse r, const std::function<void(ServeurHttp::Reponse&)>& modifier)
{
    modifier(r);
    return r;
}

ServeurHttp::Reponse longueurDonnee(const QByteArray& longueur, const QByteArray& corps)
{
    return ServeurHttp::Reponse::texte(corps).entete("Content-Length", longueur);
}

ServeurHttp::Reponse goutteAGoutte(const QByteArray& corps, int octets, int ms)
{
    return avec(ServeurHttp::Reponse::texte(corps), [&](auto& r) {
        r.goutteOctets = octets;
        r.goutteMs = ms;
    });
}

} // namespace

class TelechargerTest : public Suite {
    Q_OBJECT
private slots:

    void reponseDuServeur_data();
    void reponseDuServeur();
    void adresseRefusee_data();
    void adresseRefusee();
    void destinationImpossible();
    void delaisDepasses_data();
    void delaisDepasses();
    void requeteTelleQueLeServeurLaVoit();
    void commandePendantLeTransfert_data();
    void commandePendantLeTransfert();
    void fermeturePendantLeTransfert();
    void memeFichierPendantLeTransfert_data();
    void memeFichierPendantLeTransfert();
    void corpsBorne_data();
    void corpsBorne();
};

void TelechargerTest::reponseDuServeur_data()
{
    QTest::addColumn<ServeurHttp::Reponse>("reponse");
    QTest::addColumn<bool>("reussi");
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QList<qint64>>("morceaux");

    using R = ServeurHttp::Reponse;
    const QByteArray cinqMille = motif(5000);
    const QByteArray compresse = qCompress(cinqMille).mid(4);  // zlib stream, as "deflate" sends it

    QTest::newRow("5000 bytes in chunks of 2048") << R::texte(cinqMille) << true << cinqMille << QList<qint64> { 2048, 2048, 904 };
    QTest::newRow("exact multiple of 2048") << R::texte(motif(4096)) << true << motif(4096) << QList<qint64> { 2048, 2048 };
    QTest::newRow("slow body, same chunks") << goutteAGoutte(cinqMille, 300, 2) << true << cinqMille << QList<qint64> { 2048, 2048, 904 };
    QTest::newRow("empty body") << R::texte({}) << true << QByteArray("") << QList<qint64> {};
    QTest::newRow("203 is a success") << R::statutCorps(203, "ok") << true << QByteArray("ok") << QList<qint64> { 2 };
    QTest::newRow("redirect followed") << R::redirection("/cible") << true << QByteArray("cible") << QList<qint64> { 5 };
    QTest::newRow("compressed body stored as sent")
        << R::texte(compresse).entete("Content-Encoding", "deflate")
        << true << compresse << QList<qint64> {};

    QTest::newRow("redirect to a 404") << R::redirection("/absent") << false << QByteArray() << QList<qint64> {};
    QTest::newRow("404 with body and length") << R::statutCorps(404, "page absente") << false << QByteArray() << QList<qint64> {};
    QTest::newRow("403 with length") << R::statutCorps(403, "interdit") << false << QByteArray() << QList<qint64> {};
    QTest::newRow("500 with length") << R::statutCorps(500, "erreur du serveur") << false << QByteArray() << QList<qint64> {};
    QTest::newRow("chunked, no length") << avec(R::texte(cinqMille), [](auto& r) { r.fragmente = true; }) << false << QByteArray() << QList<qint64> {};
    QTest::newRow("no length, ends at close") << avec(R::texte(cinqMille), [](auto& r) { r.longueur = false; }) << false << QByteArray() << QList<qint64> {};
    QTest::newRow("length not a number") << longueurDonnee("abc", "corps") << false << QByteArray() << QList<qint64> {};
    QTest::newRow("negative length") << longueurDonnee("-1", "corps") << false << QByteArray() << QList<qint64> {};
    QTest::newRow("length past 32 bits") << longueurDonnee("2147483648", "corps") << false << QByteArray() << QList<qint64> {};
    QTest::newRow("body cut short") << avec(R::texte(cinqMille), [](auto& r) { r.couperA = 3000; }) << false << QByteArray() << QList<qint64> {};
    QTest::newRow("slow body cut short") << avec(goutteAGoutte(cinqMille, 500, 2), [](auto& r) { r.couperA = 4500; })
                                         << false << QByteArray() << QList<qint64> {};
}

void TelechargerTest::reponseDuServeur()
{
    QFETCH(ServeurHttp::Reponse, reponse);
    QFETCH(bool, reussi);
    QFETCH(QByteArray, contenu);
    QFETCH(QList<qint64>, morceaux);

    Fixture f;
    ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/fichier"), reponse);
    serveur.repondre(QStringLiteral("/cible"), ServeurHttp::Reponse::texte("cible"));
    const QStringList avant = QDir(f.programme()).entryList(QDir::Files | QDir::Hidden);
    f.ecrire(QStringLiteral("ver.tmp"), Ancien);
    QList<qint64> vus;
    f.morceaux = [&](qsizetype n) { vus.append(n); };

    const QString chemin = f.programme(QStringLiteral("ver.tmp"));
    QCOMPARE(Fonctions::Telecharger(f.reseau, serveur.url(QStringLiteral("/fichier")), chemin), reussi);

    QCOMPARE(QFile::exists(chemin), reussi);
    if (reussi) {
        QCOMPARE(lire(chemin), contenu);
        if (!morceaux.isEmpty() || contenu.isEmpty())
            QCOMPARE(vus, morceaux);
    }
    // Nothing of the transfer is left beside the destination.
    QStringList apres = QDir(f.programme()).entryList(QDir::Files | QDir::Hidden);
    apres.removeOne(QStringLiteral("ver.tmp"));
    QCOMPARE(apres, avant);
}

void TelechargerTest::adresseRefusee_data()
{
    QTest::addColumn<QString>("adresse");
    QTest::newRow("nothing listens") << QStringLiteral("http://127.0.0.1:%1/ver.txt").arg(ServeurHttp::portFerme());
    QTest::newRow("empty") << QString();
    QTest::newRow("no host") << QStringLiteral("http:///ver.txt");
    QTest::newRow("relative") << QStringLiteral("?acces=vuno");
    QTest::newRow("local file") << QUrl::fromLocalFile(Fixture::dossierSource() + QStringLiteral("/Rapport.cfg")).toString();
    QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/ver.txt");
}

void TelechargerTest::adresseRefusee()
{
    QFETCH(QString, adresse);
    Fixture f;
    f.ecrire(QStringLiteral("ver.tmp"), Ancien);
    QVERIFY(!Fonctions::Telecharger(f.reseau, adresse, f.programme(QStringLiteral("ver.tmp"))));
    QVERIFY(!QFile::exists(f.programme(QStringLiteral("ver.tmp"))));
}

void TelechargerTest::destinationImpossible()
{
    Fixture f;
    ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/fichier"), ServeurHttp::Reponse::texte("corps"));
    const QString chemin = f.programme(QStringLiteral("absent/ver.tmp"));
    QVERIFY(!Fonctions::Telecharger(f.reseau, serveur.url(QStringLiteral("/fichier")), chemin));
    QVERIFY(!QFile::exists(chemin));
}

void TelechargerTest::delaisDepasses_data()
{
    QTest::addColumn<ServeurHttp::Reponse>("reponse");
    using R = ServeurHttp::Reponse;
    QTest::newRow("server never answers") << avec(R::texte("corps"), [](auto& r) { r.muet = true; });
    QTest::newRow("transfer stalls") << avec(R::texte(motif(5000)), [](auto& r) { r.bloquerA = 3000; });
    // Never silent long enough for the stall time-out: the overall bound ends it.
    QTest::newRow("endless trickle") << goutteAGoutte(motif(100000), 10, 50);
}

void TelechargerTest::delaisDepasses()
{
    QFETCH(ServeurHttp::Reponse, reponse);
    Fixture f;
    ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/fichier"), reponse);
    f.ecrire(QStringLiteral("ver.tmp"), Ancien);
    QVERIFY(!Fonctions::Telecharger(f.reseau, serveur.url(QStringLiteral("/fichier")), f.programme(QStringLiteral("ver.tmp"))));
    QVERIFY(!QFile::exists(f.programme(QStringLiteral("ver.tmp"))));
    QCOMPARE(serveur.requetes.size(), 1);
}

void TelechargerTest::requeteTelleQueLeServeurLaVoit()
{
    Fixture f;
    ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/bug.php"), ServeurHttp::Reponse::texte("merci"));
    const QByteArray requete = "acces=vuno&prog=Vobi%20v2&bug=Erreur%20n%B0%26x%3D1";
    QVERIFY(Fonctions::Telecharger(f.reseau, serveur.url(QStringLiteral("/bug.php?") + QString::fromLatin1(requete)), f.programme(QStringLiteral("erreur.txt"))));

    QCOMPARE(serveur.requetes.size(), 1);
    const ServeurHttp::Requete& vue = serveur.requetes.first();
    QCOMPARE(vue.methode, QByteArray("GET"));
    QCOMPARE(vue.chemin, QStringLiteral("/bug.php"));
    QCOMPARE(vue.requeteBrute, requete);
    const QList<QPair<QByteArray, QByteArray>> attendus = {
        { "User-Agent", "Ondulaxe" },
        { "Cache-Control", "no-cache" },
        { "Pragma", "no-cache" },
        { "Accept-Encoding", "identity" },
    };
    for (const auto& [nom, valeur] : attendus) {
        QCOMPARE(vue.compterEntete(nom), 1);
        QCOMPARE(vue.entete(nom), valeur);
    }
}

namespace {

// A slow download into "ver.tmp" during which `commande` runs, queued from
// the first chunk written, among the events the download handles. The
// download must succeed whole and the command end before it does.
// `morceaux` counts the chunks written.
void commandePendantUnTelechargementLent(Fixture& f, int& morceaux, const std::function<void()>& commande)
{
    ServeurHttp serveur;
    const QByteArray corps = motif(5000);
    serveur.repondre(QStringLiteral("/lent"), goutteAGoutte(corps, 500, 20));

    bool enCours = false;
    bool finie = false;
    bool finieEnCours = false;
    morceaux = 0;
    f.morceaux = [&](qsizetype) {
        if (++morceaux != 1)
            return;
        QMetaObject::invokeMethod(&serveur, [&] {
            commande();
            finie = true;
            finieEnCours = enCours;
        }, Qt::QueuedConnection);
    };

    enCours = true;
    const bool reussi = Fonctions::Telecharger(f.reseau, serveur.url(QStringLiteral("/lent")), f.programme(QStringLiteral("ver.tmp")));
    enCours = false;
    f.morceaux = {};

    QVERIFY(reussi);
    QCOMPARE(lire(f.programme(QStringLiteral("ver.tmp"))), corps);
    QVERIFY(finie);
    QVERIFY(finieEnCours);
}

// Presses a button or triggers a menu item of the main window, by its name.
void activer(Main& fenetre, const QString& nom)
{
    if (auto* bouton = fenetre.findChild<QAbstractButton*>(nom))
        bouton->click();
    else
        Fenetres::enfant<QAction>(&fenetre, nom)->trigger();
}

} // namespace

void TelechargerTest::commandePendantLeTransfert_data()
{
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QString>("titre");  // the key of the box the command shows
    QTest::addColumn<Plateforme::Reponse>("reponse");
    QTest::addColumn<qint16>("updateAtStart");
    QTest::addColumn<qint16>("tirages");
    // No turns the update check at start off, which the defaults have on.
    QTest::newRow("menu command") << QStringLiteral("OptUpdate") << QStringLiteral("OptionsTitre") << Plateforme::Reponse::Non
                                  << Config::Faux << qint16(0);
    QTest::newRow("draw") << QStringLiteral("Command1") << QStringLiteral("TitreResult") << Plateforme::Reponse::Ok << Config::Vrai
                          << qint16(1);
}

// The player keeps using the program while a slow download runs: the command
// runs to its end, its box shown after the first chunk, before the download
// ends, and the download still succeeds.
void TelechargerTest::commandePendantLeTransfert()
{
    QFETCH(QString, commande);
    QFETCH(QString, titre);
    QFETCH(Plateforme::Reponse, reponse);
    QFETCH(qint16, updateAtStart);
    QFETCH(qint16, tirages);
    Fixture f;
    f.langue();
    PlateformeTest& p = f.plateforme;
    Main fenetre(f.contexte);
    fenetre.show();
    Fenetres::saisir(fenetre);
    int morceaux = 0;
    int morceauxAvantLaBoite = -1;
    p.attendre(f.texte(Sections::Main, titre), reponse, [&](const PlateformeTest::Boite&) { morceauxAvantLaBoite = morceaux; });

    commandePendantUnTelechargementLent(f, morceaux, [&] { activer(fenetre, commande); });

    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(morceauxAvantLaBoite, 1);
    QCOMPARE(f.registre.Config.UpdateAtStart, updateAtStart);
    QCOMPARE(qint16(f.registre.Config.TirageTotal), tirages);
    fenetre.close();
}

// The main window closed from the events of a download: the shut-down runs
// whole inside it, and the download still succeeds.
void TelechargerTest::fermeturePendantLeTransfert()
{
    Fixture f;
    f.langue();
    Main fenetre(f.contexte);
    fenetre.show();
    int morceaux = 0;
    commandePendantUnTelechargementLent(f, morceaux, [&] { fenetre.close(); });
    QVERIFY(!fenetre.isVisible());
    QVERIFY2(f.plateforme.ecarts().isEmpty(), qPrintable(f.plateforme.ecarts()));
}

void TelechargerTest::memeFichierPendantLeTransfert_data()
{
    QTest::addColumn<ServeurHttp::Reponse>("premier");
    QTest::addColumn<bool>("premierReussi");
    const QByteArray corps = QByteArray(5000, 'L');
    QTest::newRow("first succeeds") << goutteAGoutte(corps, 500, 20) << true;
    QTest::newRow("first cut short") << avec(goutteAGoutte(corps, 500, 20), [](auto& r) { r.couperA = 4500; }) << false;
}

// A second download into the same file, run from the events that the first
// one handles (another error report writing "erreur.txt"): each file on disk
// is always one whole answer, never a mix of both.
void TelechargerTest::memeFichierPendantLeTransfert()
{
    QFETCH(ServeurHttp::Reponse, premier);
    QFETCH(bool, premierReussi);
    Fixture f;
    ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/lent"), premier);
    serveur.repondre(QStringLiteral("/rapide"), ServeurHttp::Reponse::texte(QByteArray(3000, 'R')));
    const QString chemin = f.programme(QStringLiteral("erreur.txt"));

    bool lance = false;
    bool secondReussi = false;
    QByteArray apresLeSecond;
    f.morceaux = [&](qsizetype) {
        if (std::exchange(lance, true))
            return;
        QMetaObject::invokeMethod(&serveur, [&] {
            secondReussi = Fonctions::Telecharger(f.reseau, serveur.url(QStringLiteral("/rapide")), chemin);
            apresLeSecond = lire(chemin);
        }, Qt::QueuedConnection);
    };

    QCOMPARE(Fonctions::Telecharger(f.reseau, serveur.url(QStringLiteral("/lent")), chemin), premierReussi);
    QVERIFY(secondReussi);
    QCOMPARE(apresLeSecond, QByteArray(3000, 'R'));
    if (premierReussi)
        QCOMPARE(lire(chemin), QByteArray(5000, 'L'));
    else
        QVERIFY(!QFile::exists(chemin));
}

void TelechargerTest::corpsBorne_data()
{
    QTest::addColumn<qsizetype>("taille");
    QTest::addColumn<bool>("reussi");
    QTest::newRow("at the bound") << qsizetype(5000) << true;
    QTest::newRow("a byte past it") << qsizetype(5001) << false;
    QTest::newRow("a megabyte past it") << qsizetype(1024 * 1024) << false;
}

// A body longer than the caller's bound is refused on its announced length,
// before a byte is written; an older file goes as on any failure.
void TelechargerTest::corpsBorne()
{
    QFETCH(qsizetype, taille);
    QFETCH(bool, reussi);
    Fixture f;
    ServeurHttp serveur;
    const QByteArray corps(taille, 'b');
    serveur.repondre(QStringLiteral("/fichier"), ServeurHttp::Reponse::texte(corps));
    f.ecrire(QStringLiteral("ver.tmp"), Ancien);
    qint64 ecrits = 0;
    f.morceaux = [&](qsizetype n) { ecrits += n; };

    const QString chemin = f.programme(QStringLiteral("ver.tmp"));
    QCOMPARE(Fonctions::Telecharger(f.reseau, serveur.url(QStringLiteral("/fichier")), chemin, 5000), reussi);

    QCOMPARE(ecrits, reussi ? taille : 0);
    QCOMPARE(lire(chemin), reussi ? corps : QByteArray());
    QCOMPARE(QFile::exists(chemin), reussi);
}

QTEST_MAIN(TelechargerTest)
#include "telecharger_test.moc"
