#pragma once

#include "lottery/Cotes.h"
#include "lottery/Format.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// What the simulation window shows for a format, decided apart from the
// window. The program's own game plays the main window's seven picks and
// shows its rows by matches, from none up, with its own texts; a lottery
// shows its tiers from the top, then the lines that met none, and its money.
namespace Presentation {

// A text of the language files: its section and its key. `parSemaine`: the
// draws a week come as its last figure.
struct Texte {
    QString section;
    QString cle;
    bool parSemaine = false;
    bool operator==(const Texte&) const = default;
};

// What the three labels under the grid tell once a run is shown.
enum class Bas {
    Premiers,  // the first draw of 5, 6 and 7 matches
    Argent,    // the money spent and won, the return rate, the estimates' star
    Rien,
};

// The grid's columns.
enum Colonne { Nom, Compte, Observee, Exacte, UnSur, Gain, Gagne, Premier, Colonnes };

struct Vue {
    // The picks are the main window's, checked as a draw checks them; else
    // typed here, or drawn for each line.
    bool choixDuJeu = false;
    // Quick picks ticked when the format is picked.
    bool hasardParDefaut = false;
    // The tier's name centred in its column (a number of matches).
    bool nomCentre = false;
    // The prize and money-won columns shown.
    bool argent = false;
    Bas bas = Bas::Rien;
    std::array<Texte, Colonnes> entetes;
    // The grid's and the chart's names for a screen reader, and the chart's
    // legend for the share expected.
    Texte nomGrille;
    Texte graphique;
    Texte theorique;
};

// Whether `format` is the program's own game.
bool classique(const Format& format);

Vue pour(const Format& format);

// The grid's rows: each tier, then, for a lottery, the lines that met none.
int lignes(const Format& format);
// The tier of row `ligne`: the game's rows go by matches from none up, a
// lottery's by tier from the top; the number of tiers for "no tier".
int palier(const Format& format, int ligne);
// The share of lines expected in row `ligne`, in percent.
double partTheorique(const Format& format, const Cotes::Table& cotes, int ligne);
// The name of row `ligne` in the language of `code`; `aucun` for "no tier".
QString nomLigne(const Format& format, int ligne, const QString& code, const QString& aucun);
// The chart's label of row `ligne`'s bar.
QString barre(const Format& format, int ligne);

// The four presets' texts at `parSemaine` draws a week: a year, a lifetime,
// a million draws, the wait for the top tier (for the game, 7 matches).
std::array<Texte, 4> prereglages(const Format& format, int parSemaine);

// The text of the draws played and their years, at `parSemaine` a week.
Texte annees(const Format& format, int parSemaine);

// The numbers of one drum as a player types them: separated by blanks,
// commas or semicolons; none when one is not a whole number from 1 to 1000.
std::optional<std::vector<int>> lireNombres(const QString& texte);

} // namespace Presentation
