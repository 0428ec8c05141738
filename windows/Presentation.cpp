/*
 * Decides, for one format, what the simulation window shows: its flags, headings, row order, row
 * names, chart labels, expected shares and preset texts. Each function branches on
 * classique(format). The program's own game takes its texts from the Simulation section, while
 * lotteries take theirs from SimulationFormats. Row numbers become tier indexes through palier,
 * which lignes, partTheorique, nomLigne and barre all rely on. For a lottery, the extra last row
 * maps to the index equal to the tier count, which stands for "no tier". lireNombres turns one
 * drum's typed numbers into a vector, or into nothing when any of them is out of range.
 */
#include "windows/Presentation.h"

#include "base/Nombre.h"
#include "base/Sections.h"
#include "game/Statistiques.h"
#include "lottery/Catalogue.h"

#include <QRegularExpression>

#include <cmath>

namespace Presentation {

namespace {

Texte jeu(const char* cle)
{
    return { Sections::Simulation, QString::fromLatin1(cle) };
}

Texte formats(const char* cle)
{
    return { Sections::SimulationFormats, QString::fromLatin1(cle) };
}

// The game's own texts say "two draws a week".
bool deuxParSemaine(const Format& format, int parSemaine)
{
    return classique(format) && parSemaine == 2;
}

} // namespace

bool classique(const Format& format)
{
    return format.id == Catalogue::Classique;
}

Vue pour(const Format& format)
{
    const bool c = classique(format);
    Vue v;
    v.choixDuJeu = c;
    v.hasardParDefaut = !c;
    v.nomCentre = c;
    v.argent = format.avecArgent();
    // The game shows its first-match labels. A lottery shows money labels only when it has money,
    // and otherwise leaves them empty.
    v.bas = c ? Bas::Premiers : format.avecArgent() ? Bas::Argent : Bas::Rien;
    if (c)
        v.entetes = { jeu("Bons"), jeu("Tirages"), jeu("Observee"), jeu("Theorique"), formats("UnSur"), formats("Lot"),
            formats("Gagne"), formats("Premier") };
    else
        v.entetes = { formats("Palier"), formats("Nombre"), jeu("Observee"), formats("Exacte"), formats("UnSur"),
            formats("Lot"), formats("Gagne"), formats("Premier") };
    v.nomGrille = c ? jeu("Resultats") : formats("Formats");
    v.graphique = c ? jeu("Graphique") : formats("Graphique");
    v.theorique = c ? jeu("Theorique") : formats("Exacte");
    return v;
}

int lignes(const Format& format)
{
    // A lottery gets one row more than it has tiers, for the lines that won nothing. For example,
    // 5 tiers give 6 rows.
    return int(format.paliers.size()) + (classique(format) ? 0 : 1);
}

int palier(const Format& format, int ligne)
{
    // The game's rows are reversed. With eight tiers, row 0 gives tier 7 and row 7 gives tier 0. A
    // lottery's row is its tier, and the last row gives the tier count.
    return classique(format) ? int(format.paliers.size()) - 1 - ligne : ligne;
}

double partTheorique(const Format& format, const Cotes::Table& cotes, int ligne)
{
    if (classique(format))
        return Statistiques::partTheorique(ligne);
    const int t = palier(format, ligne);
    // Any index past the tiers takes the no-tier chance.
    const Exact::Fraction& f = t < cotes.paliers.size() ? cotes.paliers[t] : cotes.aucun;
    // The exact fraction becomes a percent, so 1/4 gives 25.
    return double(f.numerateur()) / double(f.denominateur()) * 100;
}

QString nomLigne(const Format& format, int ligne, const QString& code, const QString& aucun)
{
    if (classique(format))
        return QString::number(ligne);
    const int t = palier(format, ligne);
    return t < format.paliers.size() ? format.paliers[t].nom.pour(code) : aucun;
}

QString barre(const Format& format, int ligne)
{
    // A lottery's bars are numbered from 1, so row 0 is labelled "1".
    return QString::number(classique(format) ? ligne : palier(format, ligne) + 1);
}

std::array<Texte, 4> prereglages(const Format& format, int parSemaine)
{
    // Only the game at two draws a week keeps its own four preset texts.
    if (deuxParSemaine(format, parSemaine))
        return { jeu("Prereglage1"), jeu("Prereglage2"), jeu("Prereglage3"), jeu("Prereglage4") };
    Texte an = formats("UnAn");
    an.parSemaine = true;
    // Every other case fills in the draws a week in the year text. Only the game keeps its fourth
    // text; a lottery gets "Attente".
    return { an, jeu("Prereglage2"), jeu("Prereglage3"), classique(format) ? jeu("Prereglage4") : formats("Attente") };
}

Texte annees(const Format& format, int parSemaine)
{
    if (deuxParSemaine(format, parSemaine))
        return jeu("Annees");
    Texte t = formats("Annees");
    t.parSemaine = true;
    return t;
}

} // namespace Presentation

std::optional<std::vector<int>> Presentation::lireNombres(const QString& texte)
{
    // The pattern is compiled once. It splits "3, 7;12" into "3", "7" and "12", and runs of
    // separators count as one.
    static const QRegularExpression separateurs(QStringLiteral("[\\s,;]+"));
    std::vector<int> nombres;
    for (const QString& t : texte.split(separateurs, Qt::SkipEmptyParts)) {
        const double v = Fonctions::ValeurNumerique(t);
        // A single bad token rejects the whole input, as 0, 1001 or 2.5 would. An empty text gives
        // an empty vector, not nothing.
        if (v < 1 || v > 1000 || v != std::floor(v))
            return std::nullopt;
        nombres.push_back(int(v));
    }
    return nombres;
}
