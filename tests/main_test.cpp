// The main window: the draw as the player sees it, its commands while a
// download runs, and the update offered at start or asked for from Help.
#include "base/Adresses.h"
#include "base/Cp1252.h"
#include "base/Sections.h"
#include "game/Config.h"
#include "game/Configuration.h"
#include "net/Telecharger.h"
#include "tests/support/Fenetres.h"
#include "tests/support/Fixture.h"
#include "tests/support/PlateformeTest.h"
#include "tests/support/ServeurHttp.h"
#include "tests/support/Suite.h"
#include "windows/Fenetre.h"
#include "windows/Main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QTest>

#include <array>

class MainTest : public Suite {
    Q_OBJECT
private slots:
    void boitesDErreur_data();
    void boitesDErreur();
    void resultat();
    void entreeSurLeBouton_data();
    void entreeSurLeBouton();
    void depassement();
    void tirageEnDepassement();
    void commandePendantLeTransfert_data();
    void commandePendantLeTransfert();
    void fermeturePendantLeTransfert();
    void miseAJourAuDemarrage_data();
    void miseAJourAuDemarrage();
    void menuMiseAJour_data();
    void menuMiseAJour();
    void miseAJourSansProgramme_data();
    void miseAJourSansProgramme();
    void modeMiseAJour_data();
    void modeMiseAJour();
};

namespace {

const QStringList Bons = { "1", "2", "3", "4", "5", "6", "7" };

QStringList avec(int index, const QString& valeur)
{
    QStringList c = Bons;
    c[index] = valeur;
    return c;
}

QStringList tires(const Main& fenetre)
{
    QStringList t;
    for (int j = 7; j < 14; ++j)
        t.append(Fenetres::boite(fenetre, j)->text());
    return t;
}

// A language of the test's own for the error report: its title is "Panne
// [BUG]" and its lines start with "Erreur n° ", "Description : " and
// "Source : ".
void langueDePanne(Fixture& f)
{
    f.ecrire(QStringLiteral("Langues/Test.lng"), Cp1252::encoder(QStringLiteral(
        "[Vrel - Vobi - Main]\r\n"
        "MsgErreur=Panne\r\n"
        "Bug1=\"Erreur n° \"\r\n"
        "Bug2=\"Description : \"\r\n"
        "Bug3=\"Source : \"\r\n")));
    f.langue(QStringLiteral("Test"));
}

const QString TitrePanne = QStringLiteral("Panne [BUG]");

// A slow download into "ver.tmp" during which `commande` runs, queued from
// the first chunk written, among the events the download handles. The
// download must succeed whole and the command end before it does.
// `morceaux` counts the chunks written.
void commandePendantUnTelechargementLent(Fixture& f, int& morceaux, const std::function<void()>& commande)
{
    ServeurHttp serveur;
    const QByteArray corps = ServeurHttp::motif(5000);
    serveur.repondre(QStringLiteral("/lent"), ServeurHttp::Reponse::goutteAGoutte(corps, 500, 20));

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
    QCOMPARE(Dossiers::lire(f.programme(QStringLiteral("ver.tmp"))), corps);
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

// A program folder whose Update.cfg points at the test's server.
void pointerVers(const Fixture& fixture, const QString& url)
{
    fixture.ecrire(QStringLiteral("Update.cfg"), "Url=" + url.toLatin1() + "\r\nVers=Version.txt\r\n");
}

// Expects the error box of each report ID, in order, answered No.
void attendreRapports(PlateformeTest& plateforme, const QStringList& ids)
{
    for (const QString& id : ids) {
        plateforme.attendre(QStringLiteral("Erreur [BUG]"), Plateforme::Reponse::Non, [id](const PlateformeTest::Boite& b) {
            QVERIFY2(b.texte.contains(QStringLiteral("ID : ") + id + QStringLiteral("\r\n")), qPrintable(b.texte));
        });
    }
}

} // namespace

using Reponse = Plateforme::Reponse;

void MainTest::boitesDErreur_data()
{
    QTest::addColumn<QStringList>("choix");
    QTest::addColumn<QString>("cle");  // of the box's text
    QTest::newRow("empty") << avec(3, "") << "IncVal";
    QTest::newRow("fifty") << avec(4, "50") << "IncVal";
    QTest::newRow("same number, two spellings") << avec(0, "05") << "MmVal";
    QTest::newRow("out of range and repeated") << QStringList { "60", "60", "3", "4", "5", "6", "7" } << "IncVal";
}

// Refused picks through the main window: an error box, nothing counted,
// nothing drawn, the picks kept.
void MainTest::boitesDErreur()
{
    QFETCH(QStringList, choix);
    QFETCH(QString, cle);

    Fixture f;
    f.langue();
    PlateformeTest& p = f.plateforme;
    Main fenetre(f.contexte);
    fenetre.AppLangue();
    Fenetres::saisir(fenetre, choix);

    p.attendre(f.texte(Sections::Main, QStringLiteral("MsgErreur")), Plateforme::Reponse::Ok);
    fenetre.Command1_Click();
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(p.boites.first().texte, f.texte(Sections::Main, cle));
    QCOMPARE(p.boites.first().icone, Plateforme::Icone::Erreur);
    QCOMPARE(qint16(f.registre.Config.TirageTotal), qint16(0));
    QCOMPARE(tires(fenetre).first(), f.texte(Sections::Main, QStringLiteral("Resultat1")));
    QCOMPARE(Fenetres::boite(fenetre, 0)->text(), choix.first());
}

// Draws through the main window: the numbers show in plain digits, the box
// gives the match count, and the record counts the draw before the box.
void MainTest::resultat()
{
    Fixture f;
    f.langue();
    PlateformeTest& p = f.plateforme;
    Registre& r = f.registre;
    Main fenetre(f.contexte);
    Fenetres::saisir(fenetre, Bons);

    for (int essai = 0; essai < 50; ++essai) {
        const qint16 totalAvant = r.Config.TirageTotal;
        std::array<qint16, 8> avant {};
        for (int n = 1; n <= 7; ++n)
            avant[n] = r.Config.tirageDe(n);
        QStringList pendantLaBoite;
        p.attendre(f.texte(Sections::Main, QStringLiteral("TitreResult")), Plateforme::Reponse::Ok, [&](const PlateformeTest::Boite&) {
            QCOMPARE(qint16(r.Config.TirageTotal), qint16(totalAvant + 1));
            pendantLaBoite = tires(fenetre);
        });
        fenetre.Command1_Click();
        QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));

        const QStringList nombres = tires(fenetre);
        QCOMPARE(nombres, pendantLaBoite);
        QSet<int> differents;
        for (const QString& n : nombres) {
            QCOMPARE(n, QString::number(n.toInt()));  // plain digits: no sign, blank or leading zero
            QVERIFY(n.toInt() >= 1 && n.toInt() <= 49);
            differents.insert(n.toInt());
        }
        QCOMPARE(differents.size(), 7);

        int correspondances = 0;
        for (const QString& c : Bons)
            correspondances += differents.contains(c.toInt());
        const PlateformeTest::Boite& boite = p.boites.last();
        QCOMPARE(boite.texte, QString::number(correspondances) + QLatin1Char(' ') + f.texte(Sections::Main, QStringLiteral("Resultat")));
        QCOMPARE(boite.icone, Plateforme::Icone::Information);
        for (int n = 1; n <= 7; ++n)
            QCOMPARE(qint16(r.Config.tirageDe(n)), qint16(avant[n] + (n == correspondances)));
    }
}

void MainTest::entreeSurLeBouton_data()
{
    QTest::addColumn<Qt::Key>("cle");
    QTest::addColumn<Qt::KeyboardModifiers>("modificateurs");
    QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::NoModifier);
    QTest::newRow("Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::NoModifier);
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

// Return or Enter on the focused draw button draws, the key being the
// button's own even where the window has a shortcut on it, as keys a system
// delivers to the window rather than to the button.
void MainTest::entreeSurLeBouton()
{
    QFETCH(Qt::Key, cle);
    QFETCH(Qt::KeyboardModifiers, modificateurs);
    Fixture f;
    f.langue();
    PlateformeTest& p = f.plateforme;
    Main fenetre(f.contexte);
    Fenetres::saisir(fenetre, Bons);
    QShortcut raccourci(QKeySequence(QKeyCombination(modificateurs, cle)), &fenetre);
    int pris = 0;
    connect(&raccourci, &QShortcut::activated, this, [&pris] { ++pris; });
    Fenetre::montrer(&fenetre);
    QVERIFY(QTest::qWaitForWindowActive(&fenetre));
    auto* bouton = Fenetres::enfant<QPushButton>(&fenetre, QStringLiteral("Command1"));
    bouton->setFocus();
    QCOMPARE(QApplication::focusWidget(), bouton);
    p.attendre(f.texte(Sections::Main, QStringLiteral("TitreResult")), Plateforme::Reponse::Ok);
    QTest::keyClick(bouton, cle, modificateurs);
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(int(f.registre.Config.TirageTotal), 1);
    QCOMPARE(pris, 0);
    fenetre.close();
}

// A full total: the draw fails with the error report (ID 2) and changes
// nothing.
void MainTest::depassement()
{
    Fixture f;
    f.langue();
    PlateformeTest& p = f.plateforme;
    Main fenetre(f.contexte);
    fenetre.AppLangue();
    Fenetres::saisir(fenetre, Bons);
    f.modifierConfig([](EnregistrementConfig& c) {
        c.TirageTotal = 32767;
        c.TirageDe3 = 12;
    });

    p.attendre(f.texte(Sections::Main, QStringLiteral("MsgErreur")) + QStringLiteral(" [BUG]"), Plateforme::Reponse::Non);
    fenetre.Command1_Click();
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));

    const QStringList lignes = p.boites.first().texte.split(QStringLiteral("\r\n"));
    QCOMPARE(lignes.value(0), f.texte(Sections::Main, QStringLiteral("Bug1")) + QStringLiteral("6"));
    QCOMPARE(lignes.value(3), QStringLiteral("ID : 2"));
    QCOMPARE(qint16(f.registre.Config.TirageTotal), qint16(32767));
    QCOMPARE(qint16(f.registre.Config.TirageDe3), qint16(12));
    QCOMPARE(tires(fenetre).first(), f.texte(Sections::Main, QStringLiteral("Resultat1")));
}

// A draw that overflows TirageTotal is reported by the draw's guard.
void MainTest::tirageEnDepassement()
{
    Fixture f;
    langueDePanne(f);
    f.modifierConfig([](EnregistrementConfig& c) { c.TirageTotal = 32767; });
    PlateformeTest& p = f.plateforme;
    p.attendre(TitrePanne, Plateforme::Reponse::Non);
    Main fenetre(f.contexte);
    const QStringList choix = { "3", "9", "17", "24", "31", "40", "49" };
    Fenetres::saisir(fenetre, choix);

    Fenetres::enfant<QPushButton>(&fenetre, QStringLiteral("Command1"))->click();

    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(p.boites.size(), 1);
    const QStringList lignes = p.boites[0].texte.split(QStringLiteral("\r\n"));
    QCOMPARE(lignes.value(0), QStringLiteral("Erreur n° 6"));
    QCOMPARE(lignes.value(2), QStringLiteral("Source : Compte16"));
    QCOMPARE(lignes.value(3), QStringLiteral("ID : 2"));
    QCOMPARE(qint16(f.registre.Config.TirageTotal), qint16(32767));
    for (int j = 7; j < 14; ++j)
        QVERIFY(Fenetres::boite(fenetre, j)->text().isEmpty());
}

void MainTest::commandePendantLeTransfert_data()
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
void MainTest::commandePendantLeTransfert()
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
void MainTest::fermeturePendantLeTransfert()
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

void MainTest::miseAJourAuDemarrage_data()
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
void MainTest::miseAJourAuDemarrage()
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
    PlateformeTest& plateforme = fixture.plateforme;
    plateforme.lancementImpossible = lancementImpossible;
    Main principale(fixture.contexte);
    principale.Form_Initialize();
    // The check waits for the window: the start-up has run whole.
    QVERIFY(plateforme.boites.isEmpty());
    QVERIFY(!Fenetres::enfant<QLabel>(&principale, QStringLiteral("Label1"))->text().isEmpty());
    if (question) {
        auto texte = [&fixture](const char* cle) { return fixture.texte(Sections::Main, QString::fromLatin1(cle)); };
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
    if (tire)
        fixture.registre.compterTirage();
    QVERIFY(QDir().mkpath(QFileInfo(Fonctions::CheminConfig()).path()));
    QLockFile verrou(Fonctions::CheminConfig() + QStringLiteral(".lock"));
    fixture.session.fixerDelaiVerrou(200);
    if (verrouTenu)
        QVERIFY(verrou.tryLock());

    const bool fin = reponse == Reponse::Oui && !lancementImpossible && !verrouTenu;
    if (fin)
        QVERIFY_THROWS_EXCEPTION(FinImmediate, principale.etapeMiseAJour());
    else
        principale.etapeMiseAJour();

    QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));
    QVERIFY(Fenetres::enfant<QAction>(&principale, QStringLiteral("OptUpdate"))->isChecked());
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
    QCOMPARE(qint16(fixture.registre.Config.TirageTotal), tire ? 1 : 0);
}

void MainTest::menuMiseAJour_data()
{
    QTest::addColumn<bool>("programme");

    QTest::newRow("sans Update.exe") << false;
    QTest::newRow("avec Update.exe") << true;
}

// Help > Update launches the updater, when there is one, and quits through
// the shut-down, which writes the settings.
void MainTest::menuMiseAJour()
{
    QFETCH(bool, programme);

    Fixture fixture;
    fixture.langue();
    if (programme)
        fixture.ecrire(QStringLiteral("Update.exe"), "#!/bin/sh\n");
    PlateformeTest& plateforme = fixture.plateforme;
    Main principale(fixture.contexte);
    Fenetre::montrer(&principale);

    Fenetres::enfant<QAction>(&principale, QStringLiteral("Maj"))->trigger();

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

void MainTest::miseAJourSansProgramme_data()
{
    QTest::addColumn<Plateforme::MiseAJour>("mode");
    QTest::addColumn<bool>("menu");  // Help > Update, else Yes to the offer at start-up
    QTest::addColumn<bool>("sansOuvreur");  // the desktop opens no address

    QTest::newRow("page web, au demarrage") << Plateforme::MiseAJour::PageWeb << false << false;
    QTest::newRow("page web, menu") << Plateforme::MiseAJour::PageWeb << true << false;
    QTest::newRow("page web sans ouvreur, au demarrage") << Plateforme::MiseAJour::PageWeb << false << true;
    QTest::newRow("page web sans ouvreur, menu") << Plateforme::MiseAJour::PageWeb << true << true;
    QTest::newRow("paquet, au demarrage") << Plateforme::MiseAJour::Paquet << false << false;
    QTest::newRow("paquet, menu") << Plateforme::MiseAJour::Paquet << true << false;
}

// Without an updater, an updater beside the program all the same: the
// product's page opens, or a box tells that the package manager updates the
// program; nothing is launched and the game goes on, nothing written.
// Where the desktop opens no address, a box tells where the page is.
void MainTest::miseAJourSansProgramme()
{
    QFETCH(Plateforme::MiseAJour, mode);
    QFETCH(bool, menu);
    QFETCH(bool, sansOuvreur);

    Fixture fixture;
    ServeurHttp serveur;
    serveur.repondre(QStringLiteral("/v"), ServeurHttp::Reponse::texte("Ver=2.0.0.5"));
    pointerVers(fixture, serveur.url(QStringLiteral("/v")));
    fixture.ecrire(QStringLiteral("Update.exe"), "#!/bin/sh\n");
    PlateformeTest& plateforme = fixture.plateforme;
    plateforme.miseAJour = mode;
    plateforme.lancementImpossible = sansOuvreur;
    Main principale(fixture.contexte);
    // At start-up the check runs once the window is up, and Yes is answered.
    if (menu)
        fixture.langue();
    else
        principale.Form_Initialize();
    auto texte = [&fixture](const char* cle) { return fixture.texte(Sections::Main, QString::fromLatin1(cle)); };
    if (!menu)
        plateforme.attendre(texte("UpdateTitre"), Reponse::Oui);
    if (mode == Plateforme::MiseAJour::Paquet) {
        QVERIFY(!texte("UpdatePaquet").isEmpty());
        plateforme.attendre(texte("UpdateTitre"), Reponse::Ok, [&](const PlateformeTest::Boite& b) {
            QCOMPARE(b.texte, texte("UpdatePaquet"));
            QCOMPARE(b.boutons, Plateforme::Boutons::Ok);
            QCOMPARE(b.icone, Plateforme::Icone::Information);
        });
    }
    const QString page = QString::fromLatin1(Adresses::SiteProduit);
    if (sansOuvreur) {
        plateforme.attendre(texte("UpdateTitre"), Reponse::Ok, [&](const PlateformeTest::Boite& b) {
            QCOMPARE(b.texte, texte("UpdatePage").arg(page));
            QVERIFY(b.texte.contains(page));
            QCOMPARE(b.boutons, Plateforme::Boutons::Ok);
            QCOMPARE(b.icone, Plateforme::Icone::Information);
        });
    }
    Fenetre::montrer(&principale);
    if (menu)
        Fenetres::enfant<QAction>(&principale, QStringLiteral("Maj"))->trigger();
    QTRY_VERIFY(plateforme.ecarts().isEmpty() && (mode != Plateforme::MiseAJour::PageWeb || sansOuvreur || !plateforme.adresses.isEmpty()));
    QTest::qWait(50);

    QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));
    QCOMPARE(plateforme.adresses, mode == Plateforme::MiseAJour::PageWeb && !sansOuvreur ? QStringList { page } : QStringList {});
    QVERIFY(plateforme.lancements.isEmpty());
    QVERIFY(!plateforme.termine);
    QVERIFY(principale.isVisible());
    QVERIFY(fixture.lireReglages().isEmpty());
    principale.close();
}

void MainTest::modeMiseAJour_data()
{
    QTest::addColumn<QString>("dossier");
    QTest::addColumn<Plateforme::MiseAJour>("mode");

#ifdef Q_OS_WIN
    QTest::newRow("Program Files") << QStringLiteral("C:/Program Files/Vrel Interactives/Vobi") << Plateforme::MiseAJour::Programme;
    QTest::newRow("dossier portable") << QStringLiteral("D:/jeux/vobi") << Plateforme::MiseAJour::Programme;
#else
    QTest::newRow("paquet") << QStringLiteral("/usr/lib/vobi") << Plateforme::MiseAJour::Paquet;
    QTest::newRow("paquet, chemin non nettoye") << QStringLiteral("/usr//lib/./vobi/") << Plateforme::MiseAJour::Paquet;
    QTest::newRow("/usr/local") << QStringLiteral("/usr/local/lib/vobi") << Plateforme::MiseAJour::PageWeb;
    QTest::newRow("sorti de /usr") << QStringLiteral("/usr/../home/joueur/vobi") << Plateforme::MiseAJour::PageWeb;
    QTest::newRow("/usrx") << QStringLiteral("/usrx/vobi") << Plateforme::MiseAJour::PageWeb;
    QTest::newRow("dossier personnel") << QStringLiteral("/home/joueur/.local/lib/vobi") << Plateforme::MiseAJour::PageWeb;
#endif
}

// How the real platform says a program folder is updated.
void MainTest::modeMiseAJour()
{
    QFETCH(QString, dossier);
    QFETCH(Plateforme::MiseAJour, mode);
    QCOMPARE(PlateformeQt().modeMiseAJour(dossier), mode);
}

QTEST_MAIN(MainTest)
#include "main_test.moc"
