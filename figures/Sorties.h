#pragma once

#include "drawing/Dessins.h"
#include "lottery/Catalogue.h"
#include "lottery/Cotes.h"
#include "lottery/Format.h"
#include "lottery/Valeur.h"
#include "engine/Moteur.h"
#include "engine/Vies.h"

#include <QJsonObject>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>

class FichierLangue;
namespace Retro {
struct Resultat;
}

// The figures that the console program and the windows both show: the
// formats found, a format's odds, a run's results and lifetimes, as text for
// a reader, as one JSON object or CSV for a program, and the texts of their
// pictures and one-page summary. The text takes its words from the language
// file, its numbers and money from the locale; JSON's keys are fixed and its
// numbers plain.
namespace Sorties {

// A format with the player's figures, its exact law and what a line is
// worth tonight; the player's lines, when given, for their popularity.
struct Figures {
    const Format& format;
    QString code;  // the names' language: "fr", "en"
    Cotes::Reglages reglages;
    Cotes::Table table;
    Cotes::Esperance esperance;
    Valeur::Reglages reglagesValeur;
    Valeur::Billet billet;
    QList<Moteur::Choix> choix;
    // Past winning lines' main numbers, where a history is at hand.
    QList<std::vector<int>> passes;

    Figures(const Format& format, QString code, Cotes::Reglages reglages, Valeur::Reglages valeur = {},
        QList<Moteur::Choix> choix = {});
};

// What a line is worth tonight, as label and value rows, and the notes that
// go with it: what an estimate rests on, what a return above 100 % leaves
// out and the chance behind it, the popularity of the player's lines.
QList<QStringList> valeurBillet(const Figures& figures, const FichierLangue& langue, const QLocale& locale);
QStringList notesValeur(const Figures& figures, const FichierLangue& langue, const QLocale& locale);
// The same as JSON keys of the format's object.
void jsonValeur(const Figures& figures, QJsonObject& o);

// A run: its result, its seed, and the draws a week that date its draws.
struct Partie {
    const Moteur::Resultat& resultat;
    std::uint64_t graine = 0;
    int parSemaine = 0;
};

// Lifetimes of a habit: their statistics and their seed.
struct ViesJouees {
    const Vies::Resultat& resultat;
    std::uint64_t graine = 0;
};

// The formats found, each with its identifier, name, "as of" date and
// file; the files that did not load are told on the standard error.
QString texteListe(const Catalogue& catalogue, const QString& code, const FichierLangue& langue);
QJsonObject jsonListe(const Catalogue& catalogue, const QString& code, const FichierLangue& langue);

// The tier table, the odds of any prize, the expectation and the return
// rate; with a run, each tier's count, money and first draw, and the run's
// money.
QString texte(const Figures& figures, const Partie* partie, const FichierLangue& langue, const QLocale& locale);
QJsonObject json(const Figures& figures, const Partie* partie);

// The lifetimes: the habit, what a lifetime costs, the spread of the net
// results, the share of lifetimes ahead, and per tier the share that met it
// and its waits in years, exact beside simulated.
QString texteVies(const Figures& figures, const ViesJouees& vies, const FichierLangue& langue, const QLocale& locale);
// Its parts, for a summary elsewhere: the habit's lines; the money, label
// and value; the tiers, a header row first; the notes on what is estimated.
QStringList enteteVies(const Figures& figures, const ViesJouees& vies, const FichierLangue& langue, const QLocale& locale);
QList<QStringList> chiffresVies(const Figures& figures, const ViesJouees& vies, const FichierLangue& langue, const QLocale& locale);
QList<QStringList> paliersVies(const Figures& figures, const ViesJouees& vies, const FichierLangue& langue, const QLocale& locale);
// Why the mean net lies above the median, when it does; else empty.
QString noteMoyenne(const Vies::Resultat& r, const FichierLangue& langue);
QStringList notesVies(const ViesJouees& vies, const FichierLangue& langue);
QJsonObject jsonVies(const Figures& figures, const ViesJouees& vies);
// The same as CSV, one table a file (RFC 4180, UTF-8 with a byte-order
// mark): a row of headings in the language in use, a row of the JSON's keys
// for scripts, then the tiers, a row each, or the totals, in one row.
// Amounts in currency units with a point ("-3985.14"), no number with an
// exponent.
QByteArray csvPaliers(const Figures& figures, const ViesJouees& vies, const FichierLangue& langue);
QByteArray csvTotaux(const Figures& figures, const ViesJouees& vies, const FichierLangue& langue);
// Where the totals go beside the tiers saved at `chemin`: "habit.csv" gives
// "habit-figures.csv".
QString cheminTotaux(const QString& chemin);

// The texts of the lifetimes' pictures: the histogram of the nets, or
// (`chemins`) the paths of the first lifetimes.
Dessins::Textes textesImages(const Figures& figures, const Vies::Resultat& resultat, const FichierLangue& langue,
    const QLocale& locale, bool chemins);
// The one-page summary of the lifetimes, for Dessins::ecrirePdf.
Dessins::Resume resume(const Figures& figures, const ViesJouees& vies, const FichierLangue& langue, const QLocale& locale);

// A seed as JSON: a number, or a text past what a JSON number holds whole.
QJsonValue jsonGraine(std::uint64_t graine);

// The years that `tirages` draws take at `parSemaine` a week.
double annees(std::uint64_t tirages, int parSemaine);

// A back-test on real draws as CSV, by the conventions above: its tiers, a
// row each, with their count, expected count, money won and first draw met;
// headings from the history section's columns.
QByteArray csvRetro(const Retro::Resultat& resultat, const QString& devise, const FichierLangue& langue);

} // namespace Sorties
