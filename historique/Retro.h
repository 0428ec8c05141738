#pragma once

#include "engine/Moteur.h"
#include "historique/Epoques.h"
#include "historique/Historique.h"
#include "lottery/Exact.h"

#include <QDate>
#include <QList>

#include <atomic>
#include <cstdint>
#include <vector>

// Lines played against real draws: the back-test of a player's lines, the
// hot and cold strategies played out of sample, each beside random players
// on the same draws. Every draw is judged and paid by the rules of its era;
// money in minor units of the format's currency.
namespace Retro {

// Random players a result is ranked among.
inline constexpr int JoueursParDefaut = 10'000;
inline constexpr int JoueursMax = 1'000'000;
inline constexpr int FenetreMax = 10'000;

// The draws of `histoire` from `du` to `au` (either invalid: no bound).
struct Plage {
    const QList<Epoques::Epoque>& epoques;
    const Historique::Histoire& histoire;
    QDate du;
    QDate au;
};

// The indexes of the draws in the range.
std::vector<int> tiragesDe(const Plage& plage);

// A tier met in some era, known by its identifier across eras.
struct Palier {
    QString id;
    Traduction nom;
    std::uint64_t compte = 0;
    qint64 gagne = 0;
    QDate premier;          // invalid when never met
    QList<QDate> dates;     // every date it was met
    Exact::Fraction attendu;  // the expected count by the exact law
    bool estime = false;    // some of `gagne` is the era's estimate, not the draw's payout
};

struct EpoqueJouee {
    QDate du;
    QDate au;
    int tirages = 0;
    qint64 prix = 0;   // one play
    bool prixConnu = true;
    bool lotsConnus = true;
};

struct Rang {
    int joueurs = 0;
    int rang = 0;  // 1 + the random players who did strictly better
    int egaux = 0; // the random players who did exactly as well
    // Ranked by money won, or, where no era of the range has its prizes
    // known, by the lines that met a tier.
    bool parArgent = true;
};

// The range year by year: spent, won, and the winnings the exact law
// expects at each era's prizes (none where they are not known).
struct Annee {
    int annee = 0;
    qint64 depense = 0;
    qint64 gagne = 0;
    Exact::Fraction attendu;
};

struct Resultat {
    int tirages = 0;
    QDate du;
    QDate au;
    int lignes = 0;
    qint64 depense = 0;
    qint64 gagne = 0;
    std::uint64_t gagnantes = 0;  // lines that met a tier
    QList<Palier> paliers;
    QList<EpoqueJouee> epoques;
    QDate meilleur;         // the draw that paid most; invalid when none paid
    qint64 meilleurGain = 0;
    int plusLongueAttente = 0;  // draws in a row without a prize
    bool argentPartiel = false;  // some eras' price or prizes not known
    QList<Annee> annees;
    Rang rang;
};

struct Demande {
    std::vector<Moteur::Choix> lignes;
    int chiffre = 0;  // the ticket's digit, where the format has one
    int joueurs = JoueursParDefaut;
    std::uint64_t graine = 0;
    unsigned threads = 0;
};

// Raises AppelIncorrect on lines that are not today's format's (checked
// by the engine's rules) and on an empty range.
Resultat retro(const Plage& plage, const Demande& demande, const std::atomic<bool>* arret = nullptr);

// A strategy declared before the draws it plays: one line a draw, the most
// (chaud) or least drawn numbers of each drum over the `fenetre` draws
// before it, ties to the smaller number. It plays from the range's draw
// that has `fenetre` draws before it.
struct Strategie {
    bool chaud = true;
    int fenetre = 50;
};

struct ResultatStrategie {
    int tirages = 0;
    qint64 gagne = 0;
    std::uint64_t gagnantes = 0;
    Rang rang;
    // One-sided: the share of random players, the strategy counted among
    // them, that did at least as well.
    double p = 1;
};

// The random players each play one fresh quick pick a draw. Raises
// AppelIncorrect when the range has no draw after the window.
ResultatStrategie strategie(const Plage& plage, const Strategie& s, const Demande& demande,
    const std::atomic<bool>* arret = nullptr);

} // namespace Retro
