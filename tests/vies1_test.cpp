#include "base/Echec.h"
#include "base/Sections.h"
#include "figures/Sorties.h"
#include "game/Simulation.h"
#include "lottery/Argent.h"
#include "tests/support/Dossiers.h"
#include "tests/support/Fenetres.h"
#include "tests/support/Fixture.h"
#include "tests/support/Pdf.h"
#include "tests/support/Suite.h"
#include "windows/Comparaison1.h"
#include "windows/ImageVies.h"
#include "windows/Main.h"
#include "windows/Simulation1.h"
#include "windows/Vies1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <set>

class Vies1Test : public Suite {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void memesViesQueLeMoteur();
    void reglages_data();
    void reglages();
    void enregistrer();
    void pdfEntier_data();
    void pdfEntier();
    void annuler();
    void fermerALaFin();
    void changementDeLangue();
    void comparaison();
    void comparaisonInjouable();
    void annulerComparaison();
    void echecPendantLesVies();
    void echecPendantLaComparaison();
    void plafond_data();
    void plafond();
    void boiteDEnregistrement();

private:
    // The lifetime view of `id`'s habit set in the simulation window: quick
    // picks, `lignes` lines twice a week over `tirages` draws, seed 5.
    Vies1* ouvrir(const QString& id, int lignes, int tirages);
    Vies1* jouer(const QString& id, int lignes, int tirages, int vies);
    QString texte(const char* cle) const { return m_fixture->texte(Sections::Vies, QString::fromLatin1(cle)); }
    // The error report is expected next, for the simulation's ID; answered No.
    void attendreRapport();

    Fixture* m_fixture = nullptr;
    Main* m_main = nullptr;
};

namespace {

template <class W = QWidget>
W* controle(const QObject* fenetre, const char* nom)
{
    return Fenetres::enfant<W>(fenetre, QString::fromLatin1(nom));
}

// Answers the next file box once it is open, as the player would: `repondre`
// reads it, picks a file and accepts or rejects it.
void quandLaBoiteSOuvre(std::function<void(QFileDialog*)> repondre)
{
    auto* attente = new QTimer;
    attente->setInterval(20);
    QObject::connect(attente, &QTimer::timeout, [attente, repondre] {
        if (auto* boite = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            attente->stop();
            attente->deleteLater();
            repondre(boite);
        }
    });
    attente->start();
}

} // namespace

void Vies1Test::init()
{
    m_fixture = new Fixture;
    m_fixture->langue();
    m_main = new Main(m_fixture->contexte);
    m_main->AppLangue();
}

void Vies1Test::cleanup()
{
    if (auto* simulation = Fenetres::seule<Simulation1>())
        simulation->close();
    delete m_main;
    fenetresFermees();
    delete m_fixture;
}

Vies1* Vies1Test::ouvrir(const QString& id, int lignes, int tirages)
{
    controle<QAction>(m_main, "mnu_simulation")->trigger();
    Simulation1* simulation = Fenetres::seule<Simulation1>();
    auto* formats = controle<QComboBox>(simulation, "Combo2");
    formats->setCurrentIndex(formats->findData(id));
    controle<QCheckBox>(simulation, "Check1")->setChecked(true);
    controle<QLineEdit>(simulation, "Text4")->setText(QString::number(lignes));
    controle<QLineEdit>(simulation, "Text5")->setText(QStringLiteral("2"));
    controle<QComboBox>(simulation, "Combo3")->setCurrentIndex(0);
    controle<QLineEdit>(simulation, "Text1")->setText(QString::number(tirages));
    simulation->fixerGraine(5);
    controle<QPushButton>(simulation, "Command5")->click();
    return simulation->vies();
}

Vies1* Vies1Test::jouer(const QString& id, int lignes, int tirages, int vies)
{
    Vies1* fenetre = ouvrir(id, lignes, tirages);
    if (!fenetre)
        return nullptr;
    fenetre->fixerVies(std::uint64_t(vies));
    controle<QPushButton>(fenetre, "Command1")->click();
    return QTest::qWaitFor([fenetre] { return !fenetre->enCours(); }, 30000) ? fenetre : nullptr;
}

// The view plays the habit of the simulation window as Vies::jouer does,
// and shows the figures the console prints, with pictures a screen reader
// and the pointer can read.
void Vies1Test::memesViesQueLeMoteur()
{
    Vies1* fenetre = jouer(QStringLiteral("euromillions"), 2, 520, 400);
    QVERIFY(fenetre);
    QVERIFY(m_fixture->plateforme.boites.isEmpty());
    const Vies::Habitude& h = fenetre->habitude();
    QCOMPARE(h.format.id, QStringLiteral("euromillions"));
    QCOMPARE(h.lignes.size(), 2u);
    QCOMPARE(h.parSemaine, 2);
    QCOMPARE(h.tirages, 520u);
    Vies::Demande d;
    d.habitude = h;
    d.vies = 400;
    d.graine = 5;
    const Vies::Resultat attendu = Vies::jouer(d);
    const Vies::Resultat& r = fenetre->resultat();
    QCOMPARE(r.nets, attendu.nets);
    QCOMPARE(r.depense, attendu.depense);

    Cotes::Reglages reglages;
    const Sorties::Figures figures(h.format, QStringLiteral("fr"), reglages);
    const auto chiffres = Sorties::chiffresVies(figures, { attendu, 5 }, m_fixture->contexte.langue, m_fixture->contexte.langue.locale());
    auto* grille = controle<QTableWidget>(fenetre, "Grid1");
    QCOMPARE(grille->rowCount(), chiffres.size());
    for (int i = 0; i < chiffres.size(); ++i)
        QCOMPARE(grille->item(i, 1)->text(), chiffres[i].value(1));
    QCOMPARE(controle<QTableWidget>(fenetre, "Grid2")->rowCount(), h.format.paliers.size());

    for (ImageVies* image : { fenetre->histogramme(), fenetre->chemins() }) {
        QVERIFY(!image->accessibleName().isEmpty());
        QVERIFY(!image->image().isNull());
    }
    const QString description = fenetre->histogramme()->accessibleDescription();
    for (qint64 m : { r.moyenne, r.mediane, r.p5, r.p95 })
        QVERIFY2(description.contains(Argent::afficher({ m, QStringLiteral("EUR") }, m_fixture->contexte.langue.locale())), qPrintable(description));
    fenetre->resize(900, 700);
    const QString bulle = fenetre->histogramme()->infobulle(fenetre->histogramme()->rect().center());
    QVERIFY2(bulle.contains(texte("InfoClasse").section(QLatin1Char('%'), 3).mid(1)), qPrintable(bulle));
    QVERIFY(!fenetre->chemins()->infobulle(fenetre->chemins()->rect().center()).isEmpty());
}

void Vies1Test::reglages_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("roue");
    QTest::addColumn<bool>("option");
    QTest::addColumn<int>("lignes");  // 0: refused
    QTest::addColumn<int>("parts");
    QTest::addColumn<int>("groupe");
    QTest::newRow("alone") << "1/1" << "" << false << 2 << 1 << 1;
    QTest::newRow("add-on") << "1/1" << "" << true << 2 << 1 << 1;
    QTest::newRow("share") << "3/10" << "" << false << 2 << 3 << 10;
    // powerball: lines of 5; C(7, 5) = 21.
    QTest::newRow("wheel of 7 in a syndicate") << "1/4" << "7" << false << 21 << 1 << 4;
    QTest::newRow("more shares than the group's") << "5/4" << "" << false << 0 << 0 << 0;
    QTest::newRow("share not k/n") << "1" << "" << false << 0 << 0 << 0;
    QTest::newRow("wheel short of a line") << "1/1" << "4" << false << 0 << 0 << 0;
    QTest::newRow("wheel past the drum") << "1/1" << "70" << false << 0 << 0 << 0;
}

// The add-on, the share and the wheel set in the view make the habit played.
void Vies1Test::reglages()
{
    QFETCH(QString, part);
    QFETCH(QString, roue);
    QFETCH(bool, option);
    QFETCH(int, lignes);
    QFETCH(int, parts);
    QFETCH(int, groupe);
    Vies1* fenetre = ouvrir(QStringLiteral("powerball"), 2, 52);
    QVERIFY(fenetre);
    fenetre->fixerVies(20);
    controle<QLineEdit>(fenetre, "Text2")->setText(part);
    controle<QLineEdit>(fenetre, "Text3")->setText(roue);
    controle<QCheckBox>(fenetre, "Check1")->setChecked(option);
    if (lignes == 0)
        m_fixture->plateforme.attendre(m_fixture->texte(Sections::Main, QStringLiteral("MsgErreur")), Plateforme::Reponse::Ok);
    controle<QPushButton>(fenetre, "Command1")->click();
    QVERIFY(QTest::qWaitFor([fenetre] { return !fenetre->enCours(); }, 30000));
    QVERIFY2(m_fixture->plateforme.ecarts().isEmpty(), qPrintable(m_fixture->plateforme.ecarts()));
    if (lignes == 0) {
        QCOMPARE(fenetre->resultat().vies, 0u);
        return;
    }
    const Vies::Habitude& h = fenetre->habitude();
    QCOMPARE(int(h.lignes.size()), lignes);
    QCOMPARE(h.option, option);
    QCOMPARE(h.parts, parts);
    QCOMPARE(h.partsGroupe, groupe);
    const qint64 prix = h.format.prix + (option ? h.format.option->prix : 0);
    QCOMPARE(fenetre->resultat().depense, Vies::part(qint64(lignes) * prix * 52, parts, groupe));
}

// What is saved opens: the PNG drawn, the CSV's header and totals, the
// PDF's one page with its figures as text.
void Vies1Test::enregistrer()
{
    Vies1* fenetre = jouer(QStringLiteral("uk-lotto"), 1, 104, 300);
    QVERIFY(fenetre);
    const Vies::Resultat& r = fenetre->resultat();
    const QTemporaryDir dossier;
    const QString png = dossier.filePath(QStringLiteral("v.png")), csv = dossier.filePath(QStringLiteral("v.csv")),
                  pdf = dossier.filePath(QStringLiteral("v.pdf"));
    QVERIFY(fenetre->enregistrerPng(png));
    QVERIFY(fenetre->enregistrerCsv(csv));
    QVERIFY(fenetre->enregistrerPdf(pdf));

    const QImage image(png);
    QCOMPARE(image.size(), QSize(1000, 600));
    std::set<QRgb> couleurs;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            couleurs.insert(image.pixel(x, y));
    QVERIFY(couleurs.size() > 3);

    // The tiers in the file named, the totals beside it, in pounds.
    const QString paliers = QString::fromUtf8(Dossiers::lire(csv));
    QCOMPARE(paliers.count(QStringLiteral("\r\n")), int(r.paliers.size()) + 2);
    const QString totaux = QString::fromUtf8(Dossiers::lire(dossier.filePath(QStringLiteral("v-figures.csv"))));
    QCOMPARE(totaux.count(QStringLiteral("\r\n")), 3);
    const auto livres = [](qint64 m) { return QStringLiteral("%1%2.%3").arg(m < 0 ? "-" : "").arg(std::abs(m) / 100).arg(std::abs(m) % 100, 2, 10, QLatin1Char('0')); };
    QVERIFY2(totaux.contains(livres(r.depense)) && totaux.contains(livres(r.moyenne)), qPrintable(totaux));

    const QByteArray octets = Dossiers::lire(pdf);
    QVERIFY(octets.startsWith("%PDF-"));
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    QCOMPARE(QString::fromLatin1(octets).count(page), 1);
    const QString t = textePdf(octets);
    for (qint64 m : { r.depense, r.moyenne, r.mediane })
        QVERIFY2(t.contains(Argent::afficher({ m, QStringLiteral("GBP") }, m_fixture->contexte.langue.locale())), qPrintable(t.left(400)));
}

void Vies1Test::pdfEntier_data()
{
    QTest::addColumn<QString>("langue");
    QTest::newRow("Francais") << "Francais";
    QTest::newRow("English") << "English";
}

// The one-page summary of a lottery of many tiers holds every heading,
// every tier and every figure of its tables, as the PDF's text holds them:
// none cut at the page's edge.
void Vies1Test::pdfEntier()
{
    QFETCH(QString, langue);
    m_fixture->langue(langue);
    m_main->AppLangue();
    Vies1* fenetre = jouer(QStringLiteral("euromillions"), 2, 520, 200);
    QVERIFY(fenetre);
    const QTemporaryDir dossier;
    const QString pdf = dossier.filePath(QStringLiteral("v.pdf"));
    QVERIFY(fenetre->enregistrerPdf(pdf));
    // Headings wrap at their words: compared without blanks, and ligatures
    // ("ﬁ") as their letters.
    const auto serre = [](const QString& t) { return t.normalized(QString::NormalizationForm_KC).remove(QRegularExpression(QStringLiteral("\\s"))); };
    const QString t = serre(textePdf(Dossiers::lire(pdf)));
    const Sorties::Figures figures(fenetre->habitude().format, langue == QLatin1String("English") ? QStringLiteral("en") : QStringLiteral("fr"), {});
    const Sorties::ViesJouees vies { fenetre->resultat(), 5 };
    QStringList manquent;
    for (const auto& table : { Sorties::paliersVies(figures, vies, m_fixture->contexte.langue, m_fixture->contexte.langue.locale()),
             Sorties::chiffresVies(figures, vies, m_fixture->contexte.langue, m_fixture->contexte.langue.locale()) })
        for (const QStringList& rang : table)
            for (const QString& cellule : rang)
                if (!t.contains(serre(cellule)))
                    manquent.append(cellule);
    QCOMPARE(Sorties::paliersVies(figures, vies, m_fixture->contexte.langue, m_fixture->contexte.langue.locale()).size(), 14);
    QVERIFY2(manquent.isEmpty(), qPrintable(manquent.join(QStringLiteral(" | "))));
}

// Cancel stops a long run at once, the window still answering.
void Vies1Test::annuler()
{
    Vies1* fenetre = ouvrir(QStringLiteral("euromillions"), 2, 5200);
    QVERIFY(fenetre);
    fenetre->fixerVies(Vies::ViesMax);
    controle<QPushButton>(fenetre, "Command1")->click();
    QVERIFY(fenetre->enCours());
    QTest::qWait(200);
    QElapsedTimer chrono;
    chrono.start();
    controle<QPushButton>(fenetre, "Command2")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre->enCours(), 1000);
    // Generous: the workers end their chunk of a few milliseconds.
    QVERIFY2(chrono.elapsed() < 1000, qPrintable(QString::number(chrono.elapsed())));
    QVERIFY(fenetre->resultat().annule);
    QVERIFY(fenetre->resultat().vies < Vies::ViesMax);
    // The bar shows where the run stopped.
    QCOMPARE(controle<QProgressBar>(fenetre, "ProgressBar1")->value(), int(1000 * fenetre->resultat().vies / Vies::ViesMax));
    QVERIFY(controle<QPushButton>(fenetre, "Command1")->isEnabled());
}

// Closed as the run ends, while a million nets are being sorted: the view
// waits for them before letting the run go.
void Vies1Test::fermerALaFin()
{
    QPointer<Vies1> fenetre = ouvrir(QStringLiteral("euromillions"), 2, 4);
    QVERIFY(fenetre);
    fenetre->fixerVies(Vies::ViesMax);
    controle<QPushButton>(fenetre, "Command1")->click();
    auto* barre = controle<QProgressBar>(fenetre, "ProgressBar1");
    QVERIFY(QTest::qWaitFor([&] { return barre->value() == 1000 || !fenetre->enCours(); }, 30000));
    fenetre->close();
    QVERIFY(!fenetre || !fenetre->enCours());
}

void Vies1Test::changementDeLangue()
{
    Vies1* fenetre = jouer(QStringLiteral("uk-lotto"), 1, 52, 50);
    QVERIFY(fenetre);
    QCOMPARE(fenetre->windowTitle(), texte("Titre"));
    m_fixture->langue(QStringLiteral("English"));
    m_main->AppLangue();
    QCOMPARE(fenetre->windowTitle(), texte("Titre"));
    QCOMPARE(controle<QPushButton>(fenetre, "Command3")->text(), texte("Comparer"));
    QCOMPARE(fenetre->histogramme()->accessibleName(), texte("Histogramme"));
    QCOMPARE(controle<QTableWidget>(fenetre, "Grid1")->item(0, 0)->text(),
        m_fixture->texte(Sections::Console, QStringLiteral("ViesDepense")));
}

// The comparison plays the base and the ticked variants on one budget,
// a histogram each, and says what changes.
void Vies1Test::comparaison()
{
    Vies1* fenetre = ouvrir(QStringLiteral("uk-lotto"), 7, 104);
    QVERIFY(fenetre);
    fenetre->fixerVies(200);
    controle<QPushButton>(fenetre, "Command3")->click();
    Comparaison1* c = fenetre->comparaison();
    QVERIFY(c);
    QCOMPARE(c->propositions().front().sorte, Comparaison::Sorte::Base);
    c->cocher({ 1, 2 });
    controle<QPushButton>(c, "Command1")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!c->enCours(), 30000);
    QCOMPARE(c->colonnes().size(), 3u);
    auto* grille = controle<QTableWidget>(c, "Grid1");
    QCOMPARE(grille->columnCount(), 4);
    const QString annee = Argent::afficher({ Comparaison::depenseAnnuelle(c->propositions().front().habitude), QStringLiteral("GBP") }, m_fixture->contexte.langue.locale());
    QCOMPARE(grille->item(0, 1)->text(), annee);
    // The spread as a range in words; the top prize's rare chance as "1 in N".
    const Comparaison::Colonne& base = c->colonnes().front();
    const auto livres = [this](qint64 m) { return Argent::afficher({ m, QStringLiteral("GBP") }, m_fixture->contexte.langue.locale()); };
    QCOMPARE(grille->item(2, 1)->text(), QStringLiteral("de %1 à %2").arg(livres(base.p5), livres(base.p95)));
    QVERIFY2(base.chanceHaut < 0.01 && grille->item(4, 1)->text().startsWith(QStringLiteral("1 sur ")), qPrintable(grille->item(4, 1)->text()));
    QVERIFY(!controle<QWidget>(c, "Picture3")->accessibleDescription().isEmpty());
    QVERIFY(controle<QWidget>(c, "Picture4")->accessibleDescription().isEmpty());
    // The jackpot is the format's estimate: the loss per unit staked is not stated as fixed.
    QVERIFY(controle<QLabel>(c, "Label2")->text().contains(texte("Constat3_2")));
    // What tells the habits apart: the median net, the share ahead, and
    // the top tier as odds.
    const auto propre = [&](const char* cle) { return m_fixture->texte(Sections::Comparaison, QString::fromLatin1(cle)); };
    QCOMPARE(grille->rowCount(), 7);
    QCOMPARE(grille->item(3, 0)->text(), propre("LigneMediane"));
    QCOMPARE(grille->item(4, 0)->text(), propre("LigneDevant"));
    for (int colonne = 1; colonne < grille->columnCount(); ++colonne) {
        const QString haut = grille->item(6, colonne)->text();
        QVERIFY2(haut.startsWith(m_fixture->texte(Sections::Formats, QStringLiteral("UnSur")).section(QStringLiteral("%1"), 0, 0)), qPrintable(haut));
    }
    c->close();
}

// Habits the engine cannot play, among those proposed: another lottery the
// engine refuses (a format of the player's with no tier) and a syndicate
// whose money would pass 64 bits (ten times 1,000 Powerball lines, a
// jackpot of $150 million, 70,000 draws). Each row says so, in the
// player's language; the others are compared and the window stays usable.
void Vies1Test::comparaisonInjouable()
{
    controle<QAction>(m_main, "mnu_simulation")->trigger();
    const Catalogue& catalogue = Fenetres::seule<Simulation1>()->catalogue();
    const Format* powerball = catalogue.trouver(QStringLiteral("powerball"));
    QVERIFY(powerball);
    Format mien = *powerball;
    mien.id = QStringLiteral("mien");
    mien.paliers.clear();
    Vies::Habitude base;
    base.format = *powerball;
    base.lignes.assign(1000, std::nullopt);
    base.parSemaine = 3;
    base.tirages = 70'000;
    QPointer<Comparaison1> c = new Comparaison1(m_fixture->contexte, base, { mien, *powerball }, 1, 5);
    std::map<std::size_t, int> attendus;
    for (std::size_t i = 0; i < c->propositions().size(); ++i) {
        if (c->propositions()[i].sorte == Comparaison::Sorte::AutreFormat)
            attendus[i] = Erreurs::AppelIncorrect;
        if (c->propositions()[i].sorte == Comparaison::Sorte::Syndicat)
            attendus[i] = Erreurs::Depassement;
    }
    QCOMPARE(attendus.size(), 2u);
    c->cocher({ attendus.begin()->first, attendus.rbegin()->first });
    controle<QPushButton>(c, "Command1")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!c->enCours(), 60000);
    QVERIFY(m_fixture->plateforme.boites.isEmpty());
    QCOMPARE(c->refusees(), attendus);
    QCOMPARE(c->comparees(), std::vector<std::size_t> { 0 });
    QCOMPARE(c->colonnes().size(), 1u);
    QCOMPARE(controle<QTableWidget>(c, "Grid1")->columnCount(), 2);
    auto* liste = controle<QListWidget>(c, "List1");
    const auto raisons = [&] {
        for (const auto& [i, numero] : attendus) {
            const QString ligne = liste->item(int(i))->text();
            const QString raison = texte("Injouable").arg(texte(numero == Erreurs::Depassement ? "Raison6" : "Raison5"));
            QVERIFY2(ligne.endsWith(raison), qPrintable(ligne));
        }
    };
    raisons();
    QVERIFY(liste->isEnabled());
    QVERIFY(controle<QPushButton>(c, "Command1")->isEnabled());
    m_fixture->langue(QStringLiteral("English"));
    c->Form_Load();
    raisons();
    // Played again: the same, nothing left over from before.
    controle<QPushButton>(c, "Command1")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!c->enCours(), 60000);
    QCOMPARE(c->refusees(), attendus);
    QCOMPARE(c->colonnes().size(), 1u);
    c->close();
}

// Cancel stops the habits being played; the window plays again after.
// Before, each habit's row says how far its money a year is from the base's.
void Vies1Test::annulerComparaison()
{
    Vies1* fenetre = ouvrir(QStringLiteral("euromillions"), 2, 5200);
    QVERIFY(fenetre);
    fenetre->fixerVies(Vies::ViesMax);
    controle<QPushButton>(fenetre, "Command3")->click();
    Comparaison1* c = fenetre->comparaison();
    QVERIFY(c);
    // A habit's money a year apart from the base's says by how much.
    const auto propre = [&](const char* cle) { return m_fixture->texte(Sections::Comparaison, QString::fromLatin1(cle)); };
    const qint64 base = Comparaison::depenseAnnuelle(c->propositions().front().habitude);
    auto* liste = controle<QListWidget>(c, "List1");
    int differentes = 0;
    for (std::size_t i = 0; i < c->propositions().size(); ++i) {
        const qint64 ecart = Comparaison::depenseAnnuelle(c->propositions()[i].habitude) - base;
        const QString ligne = liste->item(int(i))->text();
        if (ecart == 0) {
            for (const char* cle : { "EcartPlus", "EcartMoins" })
                QVERIFY2(!ligne.contains(propre(cle).section(QStringLiteral("%1"), 1)), qPrintable(ligne));
            continue;
        }
        ++differentes;
        const QString attendu = propre(ecart > 0 ? "EcartPlus" : "EcartMoins").arg(Argent::afficher({ std::llabs(ecart), QStringLiteral("EUR") }, m_fixture->contexte.langue.locale()));
        QVERIFY2(ligne.contains(attendu), qPrintable(ligne));
    }
    QVERIFY(differentes > 0);
    auto* annuler = controle<QPushButton>(c, "Command3");
    QVERIFY(!annuler->isEnabled());
    controle<QPushButton>(c, "Command1")->click();
    QVERIFY(c->enCours());
    QVERIFY(annuler->isEnabled());
    QTest::qWait(200);
    QElapsedTimer chrono;
    chrono.start();
    annuler->click();
    QVERIFY(!c->enCours());
    QVERIFY2(chrono.elapsed() < 1000, qPrintable(QString::number(chrono.elapsed())));
    QVERIFY(c->colonnes().empty());
    QVERIFY(!annuler->isEnabled());
    QVERIFY(controle<QPushButton>(c, "Command1")->isEnabled());
    QVERIFY(controle<QListWidget>(c, "List1")->isEnabled());
    QVERIFY(controle<QProgressBar>(c, "ProgressBar1")->value() < 1000);
    QVERIFY(m_fixture->plateforme.boites.isEmpty());
    c->close();
}

void Vies1Test::attendreRapport()
{
    m_fixture->plateforme.attendre(m_fixture->texte(Sections::Main, QStringLiteral("MsgErreur")) + QStringLiteral(" [BUG]"),
        Plateforme::Reponse::Non, [](const PlateformeTest::Boite& b) {
            QVERIFY2(b.texte.contains(QStringLiteral("ID : %1\r\n").arg(int(IdRapport::Simulation))), qPrintable(b.texte));
        });
}

// A failure as a run's figures are gathered, while the timer follows the
// run: the error report shows, the lifetimes shown before stay shown with
// their own habit (the CSV says so), the view is ready for another run,
// which plays to its end, and the program carries on.
void Vies1Test::echecPendantLesVies()
{
    Vies1* fenetre = jouer(QStringLiteral("euromillions"), 2, 520, 200);
    QVERIFY(fenetre);
    QCOMPARE(fenetre->habitude().partsGroupe, 1);
    const QTemporaryDir dossier;
    const QString avant = dossier.filePath(QStringLiteral("avant.csv")), apres = dossier.filePath(QStringLiteral("apres.csv"));
    QVERIFY(fenetre->enregistrerCsv(avant));

    controle<QLineEdit>(fenetre, "Text2")->setText(QStringLiteral("2/4"));
    fenetre->fixerVies(300);
    fenetre->fixerRecolte([](const Vies::Execution&) -> Vies::Resultat {
        Echec::lever(Erreurs::ErreurInterne, QStringLiteral("vies1_test"));
    });
    attendreRapport();
    auto* jouer = controle<QPushButton>(fenetre, "Command1");
    jouer->click();
    QVERIFY(fenetre->enCours());
    QVERIFY(!jouer->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre->enCours(), 30000);
    QVERIFY2(m_fixture->plateforme.ecarts().isEmpty(), qPrintable(m_fixture->plateforme.ecarts()));
    QCOMPARE(m_fixture->plateforme.boites.size(), 1);
    QVERIFY(jouer->isEnabled());
    QVERIFY(!controle<QPushButton>(fenetre, "Command2")->isEnabled());
    QVERIFY(controle<QLineEdit>(fenetre, "Text1")->isEnabled());
    QCOMPARE(fenetre->resultat().vies, 200u);
    QCOMPARE(fenetre->habitude().partsGroupe, 1);
    QVERIFY(fenetre->enregistrerCsv(apres));
    QFile a(avant), b(apres);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(b.readAll(), a.readAll());
    QVERIFY(fenetre->isVisible());
    QVERIFY(!m_fixture->plateforme.termine);

    fenetre->fixerRecolte([](const Vies::Execution& execution) { return execution.resultat(); });
    jouer->click();
    QTRY_VERIFY_WITH_TIMEOUT(!fenetre->enCours(), 30000);
    QCOMPARE(fenetre->resultat().vies, 300u);
    QCOMPARE(fenetre->habitude().partsGroupe, 4);
    QCOMPARE(m_fixture->plateforme.boites.size(), 1);
}

// The same in the comparison, as the second habit's column is set: the
// error report shows, no column is left of the run (the texts set again
// show none), and the window compares again.
void Vies1Test::echecPendantLaComparaison()
{
    Vies1* fenetre = ouvrir(QStringLiteral("uk-lotto"), 7, 104);
    QVERIFY(fenetre);
    fenetre->fixerVies(200);
    controle<QPushButton>(fenetre, "Command3")->click();
    Comparaison1* c = fenetre->comparaison();
    QVERIFY(c);
    c->cocher({ 1, 2 });
    int colonnes = 0;
    c->fixerColonne([&colonnes](const Vies::Habitude& h, const Vies::Resultat& r) {
        if (++colonnes == 2)
            Echec::lever(Erreurs::ErreurInterne, QStringLiteral("vies1_test"));
        return Comparaison::colonne(h, r);
    });
    attendreRapport();
    auto* jouer = controle<QPushButton>(c, "Command1");
    jouer->click();
    QVERIFY(c->enCours());
    QTRY_VERIFY_WITH_TIMEOUT(!c->enCours(), 30000);
    QVERIFY2(m_fixture->plateforme.ecarts().isEmpty(), qPrintable(m_fixture->plateforme.ecarts()));
    QCOMPARE(m_fixture->plateforme.boites.size(), 1);
    QCOMPARE(colonnes, 2);
    QVERIFY(c->colonnes().empty());
    QVERIFY(c->comparees().empty());
    auto* grille = controle<QTableWidget>(c, "Grid1");
    QCOMPARE(grille->columnCount(), 1);
    QVERIFY(jouer->isEnabled());
    QVERIFY(!controle<QPushButton>(c, "Command3")->isEnabled());
    QVERIFY(controle<QListWidget>(c, "List1")->isEnabled());
    m_fixture->langue(QStringLiteral("English"));
    m_main->AppLangue();
    QCOMPARE(grille->columnCount(), 1);
    QVERIFY(c->isVisible());
    QVERIFY(!m_fixture->plateforme.termine);

    c->fixerColonne(&Comparaison::colonne);
    jouer->click();
    QTRY_VERIFY_WITH_TIMEOUT(!c->enCours(), 30000);
    QCOMPARE(c->colonnes().size(), 3u);
    QCOMPARE(grille->columnCount(), 4);
    QCOMPARE(m_fixture->plateforme.boites.size(), 1);
    c->close();
}

void Vies1Test::plafond_data()
{
    QTest::addColumn<int>("demandes");  // 0: the draws the window opens on
    QTest::addColumn<int>("jouees");
    const int cinquanteAns = int(Vies::tirages(50, 2));
    QTest::newRow("the window's million") << 0 << cinquanteAns;
    QTest::newRow("just past a lifetime's most") << int(Vies::TiragesMax) + 1 << cinquanteAns;
    QTest::newRow("a lifetime's most") << int(Vies::TiragesMax) << int(Vies::TiragesMax);
    QTest::newRow("five years") << 520 << 520;
}

// The view plays the draws asked for when a lifetime holds them, else
// fifty years at the draws a week set, and says so.
void Vies1Test::plafond()
{
    QFETCH(int, demandes);
    QFETCH(int, jouees);
    Vies1* fenetre = nullptr;
    if (demandes == 0) {
        controle<QAction>(m_main, "mnu_simulation")->trigger();
        Simulation1* simulation = Fenetres::seule<Simulation1>();
        QCOMPARE(Simulation::lireNombre(controle<QLineEdit>(simulation, "Text1")->text(), m_fixture->contexte.langue.locale()), 1'000'000u);
        controle<QCheckBox>(simulation, "Check1")->setChecked(true);
        controle<QPushButton>(simulation, "Command5")->click();
        fenetre = simulation->vies();
    } else {
        fenetre = ouvrir(QStringLiteral("uk-lotto"), 1, demandes);
    }
    QVERIFY(fenetre);
    QVERIFY(m_fixture->plateforme.boites.isEmpty());
    QCOMPARE(fenetre->habitude().tirages, std::uint64_t(jouees));
    const std::uint64_t demandees = demandes == 0 ? 1'000'000u : std::uint64_t(demandes);
    auto* note = fenetre->findChild<QLabel*>(QStringLiteral("Label6"));
    QCOMPARE(note && note->isVisibleTo(fenetre), demandees != std::uint64_t(jouees));
    const QLocale locale = m_fixture->contexte.langue.locale();
    if (note) {
        for (std::uint64_t n : { demandees, std::uint64_t(jouees), Vies::TiragesMax })
            QVERIFY2(note->text().contains(locale.toString(qulonglong(n))), qPrintable(note->text()));
        QVERIFY(controle<QLabel>(fenetre, "Label1")->text().contains(locale.toString(50.0, 'f', 1)));
    }
}

// The save boxes: titled for what they save, in the documents folder first
// and then in the folder last saved to, a name suggested; the extension
// added when left out; a file that cannot be written said in a box.
void Vies1Test::boiteDEnregistrement()
{
    Vies1* fenetre = jouer(QStringLiteral("uk-lotto"), 1, 104, 50);
    QVERIFY(fenetre);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(QDir().mkpath(documents));
    const QTemporaryDir dossier;
    QString titre, ouvert, propose;
    const auto repondre = [&](const QString& nom) {
        quandLaBoiteSOuvre([&, nom](QFileDialog* boite) {
            titre = boite->windowTitle();
            ouvert = boite->directory().absolutePath();
            propose = boite->selectedFiles().value(0);
            // Typed in the name box, as the player does: the box keeps
            // what selectFile() gives it only while that has no focus.
            auto* saisie = boite->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(saisie);
            saisie->setText(nom);
            QMetaObject::invokeMethod(boite, "accept");
        });
    };

    repondre(dossier.filePath(QStringLiteral("image")));
    controle<QPushButton>(fenetre, "Command4")->click();
    QCOMPARE(titre, texte("TitrePng"));
    QCOMPARE(ouvert, QDir(documents).absolutePath());
    QCOMPARE(QFileInfo(propose).fileName(), texte("NomFichier").arg(QStringLiteral("uk-lotto")) + QStringLiteral(".png"));
    QVERIFY2(QImage(dossier.filePath(QStringLiteral("image.png"))).width() > 0, qPrintable(QDir(dossier.path()).entryList().join(u' ')));

    repondre(QStringLiteral("tableau"));
    controle<QPushButton>(fenetre, "Command5")->click();
    QCOMPARE(titre, texte("TitreCsv"));
    QCOMPARE(ouvert, QDir(dossier.path()).absolutePath());
    QVERIFY(QFileInfo::exists(dossier.filePath(QStringLiteral("tableau.csv"))));
    QVERIFY(QFileInfo::exists(dossier.filePath(QStringLiteral("tableau-figures.csv"))));
    QVERIFY(m_fixture->plateforme.boites.isEmpty());

    // A folder that is not there: the summary cannot be written.
    const QString absent = dossier.filePath(QStringLiteral("absent/resume"));
    m_fixture->plateforme.attendre(m_fixture->texte(Sections::Main, QStringLiteral("MsgErreur")), Plateforme::Reponse::Ok);
    repondre(absent);
    controle<QPushButton>(fenetre, "Command6")->click();
    QCOMPARE(titre, texte("TitrePdf"));
    QVERIFY2(m_fixture->plateforme.ecarts().isEmpty(), qPrintable(m_fixture->plateforme.ecarts()));
    QVERIFY(m_fixture->plateforme.boites.constLast().texte.contains(QDir::toNativeSeparators(absent + QStringLiteral(".pdf"))));
}

QTEST_MAIN(Vies1Test)
#include "vies1_test.moc"
