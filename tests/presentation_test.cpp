// What the simulation window shows for a format, decided without a window:
// the rows against the format's tiers and odds, the texts against both
// language files.
#include "base/Sections.h"
#include "files/Profil.h"
#include "lottery/Catalogue.h"
#include "lottery/Cotes.h"
#include "tests/support/Dossiers.h"
#include "tests/support/Suite.h"
#include "windows/Presentation.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <cmath>

namespace {

const Catalogue& integres()
{
    static const Catalogue catalogue(Dossiers::dossierSource(), QStringLiteral("/nonexistent"));
    return catalogue;
}

// A built-in format; "sans-argent" is EuroMillions without its currency: a
// lottery that plays no money.
Format format(const QString& id)
{
    if (id == QLatin1String("sans-argent")) {
        Format f = format(QStringLiteral("euromillions"));
        f.devise.clear();
        return f;
    }
    const Format* f = integres().trouver(id);
    if (!f)
        qFatal("no built-in format %s", qPrintable(id));
    return *f;
}

QList<FichierLangue> langues()
{
    return { FichierLangue(Dossiers::dossierSource() + QStringLiteral("/Langues/Francais.lng")),
        FichierLangue(Dossiers::dossierSource() + QStringLiteral("/Langues/English.lng")) };
}

// The highest %N a text of the language files takes.
int figures(const QString& modele)
{
    int n = 0;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("%(\\d)")).globalMatch(modele);
    while (it.hasNext())
        n = std::max(n, it.next().captured(1).toInt());
    return n;
}

// Every text names a key of both files, and takes the draws a week as a
// figure exactly when it says so: `figuresSans` figures before them.
void verifierTexte(const Presentation::Texte& t, int figuresSans)
{
    for (const FichierLangue& langue : langues()) {
        const QString modele = langue.TexteLangue(t.section, t.cle);
        QVERIFY2(!modele.isEmpty(), qPrintable(langue.chemin() + QLatin1Char(' ') + t.section + QLatin1Char('/') + t.cle));
        QCOMPARE(figures(modele), figuresSans + (t.parSemaine ? 1 : 0));
    }
}

} // namespace

class PresentationTest : public Suite {
    Q_OBJECT
private slots:
    void vue_data();
    void vue();
    void lignes_data();
    void lignes();
    void prereglages_data();
    void prereglages();
};

void PresentationTest::vue_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("classique");
    QTest::addColumn<bool>("argent");
    QTest::addColumn<Presentation::Bas>("bas");

    QTest::newRow("the game's own") << "classic" << true << false << Presentation::Bas::Premiers;
    QTest::newRow("a lottery with money") << "euromillions" << false << true << Presentation::Bas::Argent;
    QTest::newRow("a lottery without money") << "sans-argent" << false << false << Presentation::Bas::Rien;
}

// The game takes its picks from the main window, quick picks otherwise; its
// headings are its own texts; money shows where the format has a currency.
void PresentationTest::vue()
{
    QFETCH(QString, id);
    QFETCH(bool, classique);
    QFETCH(bool, argent);
    QFETCH(Presentation::Bas, bas);

    const Format f = format(id);
    const Presentation::Vue v = Presentation::pour(f);
    QCOMPARE(Presentation::classique(f), classique);
    QCOMPARE(v.choixDuJeu, classique);
    QCOMPARE(v.hasardParDefaut, !classique);
    QCOMPARE(v.nomCentre, classique);
    QCOMPARE(v.argent, argent);
    QCOMPARE(v.bas, bas);
    // The game's first, second and fourth headings are its window's own.
    QCOMPARE(v.entetes[Presentation::Nom].section, classique ? Sections::Simulation : Sections::SimulationFormats);
    QCOMPARE(v.entetes[Presentation::Exacte].cle, classique ? QStringLiteral("Theorique") : QStringLiteral("Exacte"));
    QCOMPARE(v.theorique, v.entetes[Presentation::Exacte]);
    QSet<QString> cles;
    for (const Presentation::Texte& t : v.entetes) {
        verifierTexte(t, 0);
        cles.insert(t.section + QLatin1Char('/') + t.cle);
    }
    QCOMPARE(cles.size(), qsizetype(Presentation::Colonnes));
    for (const Presentation::Texte& t : { v.nomGrille, v.graphique, v.theorique })
        verifierTexte(t, 0);
}

void PresentationTest::lignes_data()
{
    QTest::addColumn<QString>("id");
    for (const char* id : { "classic", "euromillions", "powerball", "lotto-max" })
        QTest::newRow(id) << QString::fromLatin1(id);
}

// Each tier has one row and, past the game, the lines that met none one
// more; the shares expected add up to the whole; a row's share is its
// tier's exact one, and its name the tier's, the game's rows going by
// matches from none up.
void PresentationTest::lignes()
{
    QFETCH(QString, id);
    const Format f = format(id);
    const Cotes::Table cotes = Cotes::calculer(f);
    const bool classique = Presentation::classique(f);
    const int paliers = int(f.paliers.size());
    QCOMPARE(Presentation::lignes(f), paliers + (classique ? 0 : 1));

    QSet<int> vus;
    QSet<QString> barres;
    double somme = 0;
    for (int r = 0; r < Presentation::lignes(f); ++r) {
        const int t = Presentation::palier(f, r);
        QVERIFY(t >= 0 && t <= paliers);
        vus.insert(t);
        const double part = Presentation::partTheorique(f, cotes, r);
        const Exact::Fraction& exacte = t < paliers ? cotes.paliers[t] : cotes.aucun;
        QVERIFY2(std::abs(part - 100 * double(exacte.numerateur()) / double(exacte.denominateur())) < 1e-9 * 100,
            qPrintable(QStringLiteral("row %1").arg(r)));
        somme += part;
        // The game's rows are named by their matches, its tier's condition.
        const QString nom = Presentation::nomLigne(f, r, QStringLiteral("en"), QStringLiteral("none"));
        if (classique) {
            QCOMPARE(nom, QString::number(r));
            QCOMPARE(f.paliers[t].condition.principal, compte(r));
        } else {
            QCOMPARE(nom, t < paliers ? f.paliers[t].nom.pour(QStringLiteral("en")) : QStringLiteral("none"));
        }
        if (t < paliers)
            barres.insert(Presentation::barre(f, r));
    }
    QCOMPARE(vus.size(), Presentation::lignes(f));
    QCOMPARE(barres.size(), qsizetype(paliers));
    QVERIFY(std::abs(somme - 100) < 1e-6);
}

void PresentationTest::prereglages_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("parSemaine");
    QTest::addColumn<QStringList>("cles");
    QTest::addColumn<bool>("anneesDuJeu");

    const QStringList jeu { "Prereglage1", "Prereglage2", "Prereglage3", "Prereglage4" };
    QTest::newRow("the game at two draws a week") << "classic" << 2 << jeu << true;
    QTest::newRow("the game at three") << "classic" << 3 << QStringList { "UnAn", "Prereglage2", "Prereglage3", "Prereglage4" } << false;
    QTest::newRow("a lottery at two") << "euromillions" << 2 << QStringList { "UnAn", "Prereglage2", "Prereglage3", "Attente" } << false;
    QTest::newRow("a lottery at one") << "lotto-6aus49" << 1 << QStringList { "UnAn", "Prereglage2", "Prereglage3", "Attente" } << false;
}

// The game's own texts say "two draws a week": they show only then; every
// other case gives the draws a week as a figure.
void PresentationTest::prereglages()
{
    QFETCH(QString, id);
    QFETCH(int, parSemaine);
    QFETCH(QStringList, cles);
    QFETCH(bool, anneesDuJeu);

    const Format f = format(id);
    const std::array<Presentation::Texte, 4> p = Presentation::prereglages(f, parSemaine);
    for (std::size_t i = 0; i < p.size(); ++i) {
        QCOMPARE(p[i].cle, cles[qsizetype(i)]);
        verifierTexte(p[i], 0);
    }
    const Presentation::Texte annees = Presentation::annees(f, parSemaine);
    QCOMPARE(annees.section, anneesDuJeu ? Sections::Simulation : Sections::SimulationFormats);
    QCOMPARE(annees.cle, QStringLiteral("Annees"));
    // The draws and the years, then the draws a week.
    verifierTexte(annees, 2);
}

QTEST_GUILESS_MAIN(PresentationTest)
#include "presentation_test.moc"
