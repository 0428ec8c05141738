/*
 * Runs Fonctions::Telecharger against a local ServeurHttp that is scripted per path, then checks
 * the result on disk. On success the destination holds exactly the body; on failure no file
 * remains; either way nothing else is left in the program folder. The data rows cover status
 * codes, malformed lengths, chunked, cut and stalled bodies, refused addresses, time-outs, the
 * request headers sent, a nested download into the same file, and a size bound. FixtureReseau
 * provides the network object and the program folder. Its morceaux callback receives the size of
 * each piece.
 */
#include "net/Telecharger.h"
#include "tests/support/FixtureReseau.h"
#include "tests/support/ServeurHttp.h"
#include "tests/support/Suite.h"

#include <QDir>
#include <QFile>
#include <QTest>

using std::chrono_literals::operator""ms;
using std::chrono_literals::operator""s;

namespace {

// Every test starts from an older, longer file at the destination: a success
// must replace it exactly, a failure must leave nothing.
const QByteArray Ancien(6000, 'A');

// Takes an answer by value, lets the lambda change some of its fields, and returns the changed
// copy. This lets a row alter one flag of a ready-made answer inline.
ServeurHttp::Reponse avec(ServeurHttp::Reponse r, const std::function<void(ServeurHttp::Reponse&)>& modifier)
{
    modifier(r);
    return r;
}

// Because entete adds a Content-Length header, the server does not add its own. The body then goes
// out with the given, possibly malformed, length.
ServeurHttp::Reponse longueurDonnee(const QByteArray& longueur, const QByteArray& corps)
{
    return ServeurHttp::Reponse::texte(corps).entete("Content-Length", longueur);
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
    void memeFichierPendantLeTransfert_data();
    void memeFichierPendantLeTransfert();
    void corpsBorne_data();
    void corpsBorne();
};

void TelechargerTest::reponseDuServeur_data()
{
    // morceaux lists the piece sizes the callback should receive. An empty list with a non-empty
    // body means the pieces are not checked.
    QTest::addColumn<ServeurHttp::Reponse>("reponse");
    QTest::addColumn<bool>("reussi");
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QList<qint64>>("morceaux");

    using R = ServeurHttp::Reponse;
    const QByteArray cinqMille = ServeurHttp::motif(5000);
    // qCompress puts four length bytes before the zlib stream; dropping them leaves the stream
    // that a deflate body carries.
    const QByteArray compresse = qCompress(cinqMille).mid(4);  // zlib stream, as "deflate" sends it

    // 5000 bytes come out as 2048 + 2048 + 904.
    QTest::newRow("5000 bytes in chunks of 2048") << R::texte(cinqMille) << true << cinqMille << QList<qint64> { 2048, 2048, 904 };
    QTest::newRow("exact multiple of 2048") << R::texte(ServeurHttp::motif(4096)) << true << ServeurHttp::motif(4096) << QList<qint64> { 2048, 2048 };
    // Sending 300 bytes every 2 ms still gives 2048-byte pieces, so the piece size does not follow
    // how the bytes arrive.
    QTest::newRow("slow body, same chunks") << ServeurHttp::Reponse::goutteAGoutte(cinqMille, 300, 2) << true << cinqMille << QList<qint64> { 2048, 2048, 904 };
    QTest::newRow("empty body") << R::texte({}) << true << QByteArray("") << QList<qint64> {};
    QTest::newRow("203 is a success") << R::statutCorps(203, "ok") << true << QByteArray("ok") << QList<qint64> { 2 };
    QTest::newRow("redirect followed") << R::redirection("/cible") << true << QByteArray("cible") << QList<qint64> { 5 };
    // The file must keep the compressed bytes as they were sent, not decoded ones; the piece sizes
    // are left unchecked.
    QTest::newRow("compressed body stored as sent")
        << R::texte(compresse).entete("Content-Encoding", "deflate")
        << true << compresse << QList<qint64> {};

    QTest::newRow("redirect to a 404") << R::redirection("/absent") << false << QByteArray() << QList<qint64> {};
    QTest::newRow("404 with body and length") << R::statutCorps(404, "page absente") << false << QByteArray() << QList<qint64> {};
    QTest::newRow("403 with length") << R::statutCorps(403, "interdit") << false << QByteArray() << QList<qint64> {};
    QTest::newRow("500 with length") << R::statutCorps(500, "erreur du serveur") << false << QByteArray() << QList<qint64> {};
    // Both of these rows send no Content-Length, and both must fail.
    QTest::newRow("chunked, no length") << avec(R::texte(cinqMille), [](auto& r) { r.fragmente = true; }) << false << QByteArray() << QList<qint64> {};
    QTest::newRow("no length, ends at close") << avec(R::texte(cinqMille), [](auto& r) { r.longueur = false; }) << false << QByteArray() << QList<qint64> {};
    QTest::newRow("length not a number") << longueurDonnee("abc", "corps") << false << QByteArray() << QList<qint64> {};
    QTest::newRow("negative length") << longueurDonnee("-1", "corps") << false << QByteArray() << QList<qint64> {};
    // 2147483648 is 2^31, one past the largest signed 32-bit value.
    QTest::newRow("length past 32 bits") << longueurDonnee("2147483648", "corps") << false << QByteArray() << QList<qint64> {};
    // Of the 5000 bytes, only the first 3000 are sent before the connection closes.
    QTest::newRow("body cut short") << avec(R::texte(cinqMille), [](auto& r) { r.couperA = 3000; }) << false << QByteArray() << QList<qint64> {};
    QTest::newRow("slow body cut short") << avec(ServeurHttp::Reponse::goutteAGoutte(cinqMille, 500, 2), [](auto& r) { r.couperA = 4500; })
                                         << false << QByteArray() << QList<qint64> {};
}

void TelechargerTest::reponseDuServeur()
{
    QFETCH(ServeurHttp::Reponse, reponse);
    QFETCH(bool, reussi);
    QFETCH(QByteArray, contenu);
    QFETCH(QList<qint64>, morceaux);

    FixtureReseau f;
    ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/fichier"), reponse);
    serveur.repondre(QStringLiteral("/cible"), ServeurHttp::Reponse::texte("cible"));
    // This listing is taken before ver.tmp exists, so the final comparison catches any other file
    // the transfer leaves behind.
    const QStringList avant = QDir(f.programme()).entryList(QDir::Files | QDir::Hidden);
    f.ecrire(QStringLiteral("ver.tmp"), Ancien);
    QList<qint64> vus;
    f.morceaux = [&](qsizetype n) { vus.append(n); };

    const QString chemin = f.programme(QStringLiteral("ver.tmp"));
    QCOMPARE(Fonctions::Telecharger(f.reseau, serveur.url(QStringLiteral("/fichier")), chemin), reussi);

    // A failure must delete the older 6000-byte file, not keep it.
    QCOMPARE(QFile::exists(chemin), reussi);
    if (reussi) {
        QCOMPARE(Dossiers::lire(chemin), contenu);
        // Pieces are compared when the row lists some, or when the body is empty and no piece may
        // come. The compressed row falls in neither case and skips the check.
        if (!morceaux.isEmpty() || contenu.isEmpty())
            QCOMPARE(vus, morceaux);
    }
    // Nothing of the transfer is left beside the destination.
    QStringList apres = QDir(f.programme()).entryList(QDir::Files | QDir::Hidden);
    // ver.tmp is dropped by name: on success it is the destination, and it was absent from the
    // first listing.
    apres.removeOne(QStringLiteral("ver.tmp"));
    QCOMPARE(apres, avant);
}

void TelechargerTest::adresseRefusee_data()
{
    QTest::addColumn<QString>("adresse");
    // A port where nothing listens, so the connection is refused.
    QTest::newRow("nothing listens") << QStringLiteral("http://127.0.0.1:%1/ver.txt").arg(ServeurHttp::portFerme());
    QTest::newRow("empty") << QString();
    QTest::newRow("no host") << QStringLiteral("http:///ver.txt");
    QTest::newRow("relative") << QStringLiteral("?acces=vuno");
    QTest::newRow("local file") << QUrl::fromLocalFile(FixtureReseau::dossierSource() + QStringLiteral("/Rapport.cfg")).toString();
    QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/ver.txt");
}

void TelechargerTest::adresseRefusee()
{
    QFETCH(QString, adresse);
    FixtureReseau f;
    f.ecrire(QStringLiteral("ver.tmp"), Ancien);
    // Every refused address must also delete the older file.
    QVERIFY(!Fonctions::Telecharger(f.reseau, adresse, f.programme(QStringLiteral("ver.tmp"))));
    QVERIFY(!QFile::exists(f.programme(QStringLiteral("ver.tmp"))));
}

void TelechargerTest::destinationImpossible()
{
    FixtureReseau f;
    ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/fichier"), ServeurHttp::Reponse::texte("corps"));
    // The subfolder absent is not created here, so the download must fail without a file appearing
    // at that path.
    const QString chemin = f.programme(QStringLiteral("absent/ver.tmp"));
    QVERIFY(!Fonctions::Telecharger(f.reseau, serveur.url(QStringLiteral("/fichier")), chemin));
    QVERIFY(!QFile::exists(chemin));
}

void TelechargerTest::delaisDepasses_data()
{
    QTest::addColumn<ServeurHttp::Reponse>("reponse");
    using R = ServeurHttp::Reponse;
    // The request is read, but no status line ever comes back.
    QTest::newRow("server never answers") << avec(R::texte("corps"), [](auto& r) { r.muet = true; });
    // After 3000 of the 5000 bytes, the server goes silent and leaves the connection open.
    QTest::newRow("transfer stalls") << avec(R::texte(ServeurHttp::motif(5000)), [](auto& r) { r.bloquerA = 3000; });
    // Never silent long enough for the stall time-out: the overall bound ends it.
    QTest::newRow("endless trickle") << ServeurHttp::Reponse::goutteAGoutte(ServeurHttp::motif(100000), 10, 50);
}

void TelechargerTest::delaisDepasses()
{
    QFETCH(ServeurHttp::Reponse, reponse);
    FixtureReseau f;
    ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/fichier"), reponse);
    f.ecrire(QStringLiteral("ver.tmp"), Ancien);
    QVERIFY(!Fonctions::Telecharger(f.reseau, serveur.url(QStringLiteral("/fichier")), f.programme(QStringLiteral("ver.tmp"))));
    QVERIFY(!QFile::exists(f.programme(QStringLiteral("ver.tmp"))));
    // Exactly one request arrives, so the download does not retry after a time-out.
    QCOMPARE(serveur.requetes.size(), 1);
}

void TelechargerTest::requeteTelleQueLeServeurLaVoit()
{
    FixtureReseau f;
    ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/bug.php"), ServeurHttp::Reponse::texte("merci"));
    // The query is already percent-encoded, including %B0 and an encoded '&' and '='. It must
    // reach the server byte for byte, neither decoded nor encoded again.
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
    // Each header must arrive exactly once with this value. Accept-Encoding: identity asks the
    // server not to compress the body.
    for (const auto& [nom, valeur] : attendus) {
        QCOMPARE(vue.compterEntete(nom), 1);
        QCOMPARE(vue.entete(nom), valeur);
    }
}

void TelechargerTest::memeFichierPendantLeTransfert_data()
{
    QTest::addColumn<ServeurHttp::Reponse>("premier");
    QTest::addColumn<bool>("premierReussi");
    const QByteArray corps = QByteArray(5000, 'L');
    // 5000 bytes at 500 every 20 ms takes about ten pieces, which leaves time for the second
    // download to run in between.
    QTest::newRow("first succeeds") << ServeurHttp::Reponse::goutteAGoutte(corps, 500, 20) << true;
    // Cut at 4500 bytes, so the first download fails after the second one has already written its
    // file.
    QTest::newRow("first cut short") << avec(ServeurHttp::Reponse::goutteAGoutte(corps, 500, 20), [](auto& r) { r.couperA = 4500; }) << false;
}

// A second download into the same file, run from the events that the first
// one handles (another error report writing "erreur.txt"): each file on disk
// is always one whole answer, never a mix of both.
void TelechargerTest::memeFichierPendantLeTransfert()
{
    QFETCH(ServeurHttp::Reponse, premier);
    QFETCH(bool, premierReussi);
    FixtureReseau f;
    ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/lent"), premier);
    serveur.repondre(QStringLiteral("/rapide"), ServeurHttp::Reponse::texte(QByteArray(3000, 'R')));
    const QString chemin = f.programme(QStringLiteral("erreur.txt"));

    bool lance = false;
    bool secondReussi = false;
    QByteArray apresLeSecond;
    // std::exchange sets lance and returns its old value, so only the first piece queues the
    // second download.
    f.morceaux = [&](qsizetype) {
        if (std::exchange(lance, true))
            return;
        // Queued so that it runs from the event loop the first download spins, not inside the
        // piece callback.
        QMetaObject::invokeMethod(&serveur, [&] {
            secondReussi = Fonctions::Telecharger(f.reseau, serveur.url(QStringLiteral("/rapide")), chemin);
            apresLeSecond = Dossiers::lire(chemin);
        }, Qt::QueuedConnection);
    };

    QCOMPARE(Fonctions::Telecharger(f.reseau, serveur.url(QStringLiteral("/lent")), chemin), premierReussi);
    QVERIFY(secondReussi);
    // The second download's file holds its own 3000 'R' bytes in full while the first is still
    // running.
    QCOMPARE(apresLeSecond, QByteArray(3000, 'R'));
    // The first outcome then decides the file: its whole 'L' body on success, no file on failure,
    // and never a mix with 'R' bytes.
    if (premierReussi)
        QCOMPARE(Dossiers::lire(chemin), QByteArray(5000, 'L'));
    else
        QVERIFY(!QFile::exists(chemin));
}

void TelechargerTest::corpsBorne_data()
{
    QTest::addColumn<qsizetype>("taille");
    QTest::addColumn<bool>("reussi");
    // 5000 equals the bound passed below, so a body of exactly that size is accepted.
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
    FixtureReseau f;
    ServeurHttp serveur;
    const QByteArray corps(taille, 'b');
    serveur.repondre(QStringLiteral("/fichier"), ServeurHttp::Reponse::texte(corps));
    f.ecrire(QStringLiteral("ver.tmp"), Ancien);
    qint64 ecrits = 0;
    f.morceaux = [&](qsizetype n) { ecrits += n; };

    const QString chemin = f.programme(QStringLiteral("ver.tmp"));
    // The fourth argument, 5000, is the largest body the call accepts.
    QCOMPARE(Fonctions::Telecharger(f.reseau, serveur.url(QStringLiteral("/fichier")), chemin, 5000), reussi);

    // ecrits adds up the piece sizes; on a refusal it stays 0, showing that not a byte was
    // written.
    QCOMPARE(ecrits, reussi ? taille : 0);
    QCOMPARE(Dossiers::lire(chemin), reussi ? corps : QByteArray());
    QCOMPARE(QFile::exists(chemin), reussi);
}

QTEST_MAIN(TelechargerTest)
#include "telecharger_test.moc"
