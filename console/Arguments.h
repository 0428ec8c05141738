#pragma once

#include "engine/Moteur.h"
#include "lottery/Exact.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The console program's command line, read into what it asks for. Reading
// checks the form of every value; what depends on the format (picks, lines,
// the jackpot's amount) is checked once the format is known.
namespace Arguments {

enum class Action {
    Aide,    // --help
    Liste,   // --list
    Cotes,   // --format ... --odds
    Partie,  // --format ... --draws N | --years Y
    Vies,    // --format ... --lifetimes N --years Y | --draws N
    Histoire,  // --format ... --history SOURCE --backtest | --randomness | --strategy S
};

struct Commande {
    Action action = Action::Aide;
    QString format;                     // an identifier or a file's path
    QString langue = QStringLiteral("Francais");
    bool json = false;
    std::optional<std::uint64_t> tirages;
    std::optional<int> annees;
    std::optional<int> parSemaine;
    std::optional<int> lignes;
    // One entry a line given: the main drum's numbers, then the second's,
    // as typed ("1 2 3 4 5 + 6 7"); lines are apart by ";".
    QStringList choix;
    QString jackpot;                    // as typed, read in the format's currency
    // Tonight's value of a ticket: the cash ratio of an annuity, a tax rate
    // on every prize (of one), the lines sold for the draw.
    std::optional<Exact::Fraction> comptant;
    std::optional<Exact::Fraction> impot;
    std::optional<std::uint64_t> ventes;
    std::optional<std::uint64_t> graine;
    std::optional<unsigned> threads;
    bool option = false;                // --addon
    // Lifetimes of a habit: how many, the player's shares of the group's,
    // a full wheel of that many numbers, and the files to write.
    std::optional<std::uint64_t> vies;
    std::optional<std::pair<int, int>> part;
    std::optional<int> roue;
    QString csv;
    QString png;
    QString pdf;
    // Real draws: the history ("builtin" or a file), its range as typed
    // (checked against the history once read), and what is asked of it.
    QString historique;
    QString du;
    QString au;
    bool retro = false;
    bool hasard = false;
    QString strategie;  // "hot" or "cold"
    int fenetre = 50;
};

// A command line that does not read: the key of its message in the
// console's section of the language files, and what fills it.
struct Refus {
    QString cle;
    QStringList arguments;
};

// The arguments after the program's name. Raises Refus.
Commande lire(const QStringList& arguments);

// Whether the command line asks for a picture (--png, --pdf), which needs
// a QGuiApplication.
bool dessine(const QStringList& arguments);

// Whether `format` names a file rather than an identifier: a path, or a
// name ending in ".json".
bool estFichier(const QString& format);

// A line's picks as typed: numbers apart by blanks, the second drum's after
// a "+". Raises Refus on a number that does not read (the range and the
// count are the engine's checks).
struct Ligne {
    Moteur::Choix choix;
    bool avecSecond = false;  // a "+" was written
};
Ligne lireLigne(const QString& texte);

} // namespace Arguments
