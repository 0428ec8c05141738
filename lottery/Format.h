#pragma once

#include "lottery/Exact.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <optional>

// A lottery format: what the player picks, what is drawn, what each tier
// asks for and pays, what a play costs. Pure data, read from a format file;
// every amount is an integer in the minor units of the format's currency.

// A text in the two languages the program ships.
struct Traduction {
    QString fr;
    QString en;

    // The text in the language of `code` ("fr", "en"), else in the other
    // one; empty when both are.
    QString pour(const QString& code) const;
    bool estVide() const { return fr.isEmpty() && en.isEmpty(); }
};

// A drum of numbers 1 to `taille`, of which `tires` are drawn and the player
// picks `choisis`.
struct Tambour {
    // Numbers are bits 1 to `taille` of a 128-bit mask.
    static constexpr int TailleMax = 127;

    int taille = 0;
    int tires = 0;
    int choisis = 0;
    Traduction nom;
};

// The counts of matches a tier accepts for one kind of ball: bit c set when
// c matches meet it. Every bit set accepts any count.
using Comptes = std::uint32_t;
inline constexpr Comptes TousComptes = ~Comptes(0);
constexpr Comptes compte(int c) { return Comptes(1) << c; }

// What a tier asks of a line against a draw. Counts run to 31 at most.
struct Condition {
    Comptes principal = TousComptes;  // matches among the main drum's drawn balls
    Comptes bonus = TousComptes;      // among the bonus balls drawn after them
    Comptes second = TousComptes;     // among the second drum's drawn balls
    std::optional<bool> chiffre;      // whether the ticket's digit came out; none: either

    bool admet(int principal_, int bonus_, int second_, bool chiffre_) const
    {
        return (principal & compte(principal_)) && (bonus & compte(bonus_)) && (second & compte(second_))
            && (!chiffre || *chiffre == chiffre_);
    }
};

// What a tier pays, for one line.
struct Lot {
    enum class Type {
        Aucun,           // nothing (the program's own game)
        Fixe,            // `montant`
        Cagnotte,        // a share of a prize pool: `montant` is the average paid per winner
        Jackpot,         // `montant` is the default; the player may give a figure of their own
        PartieGratuite,  // a free play, worth the price of one play
        Remboursement,   // the stake back: the price of one play
    };
    Type type = Type::Aucun;
    qint64 montant = 0;
    // Fixed amounts times the format's multiplier, or the add-on's when it is played.
    bool multiplie = false;
    // With the add-on played, this amount instead of `montant` times its factor.
    std::optional<qint64> montantOption;
    // An amount the sources do not settle; `note` says why.
    bool estimation = false;
    Traduction note;
    // For a pool or the jackpot given as a share of the pools' fund: that
    // share, from which `montant` is worked out unless the file gives the
    // amount (the jackpot's default); zero when the file gives no share.
    Exact::Fraction part;
};

struct Palier {
    // The same in every language: the file's, else made from the English name.
    QString id;
    Traduction nom;
    Condition condition;
    Lot lot;
};

// A random multiplier: factor `facteur` with chance `poids` / (sum of the weights).
struct Facteur {
    int facteur = 1;
    int poids = 1;
};

// A multiplier of the fixed prizes marked `multiplie`: on every play, built
// into the price (`prix` 0), or an add-on the player may buy for `prix` a play.
struct Multiplicateur {
    Traduction nom;
    qint64 prix = 0;
    QList<Facteur> cotes;
    // While the jackpot in use is at most `seuilJackpot`, `cotesPetitJackpot`
    // apply instead (Power Play's ten times).
    std::optional<qint64> seuilJackpot;
    QList<Facteur> cotesPetitJackpot;
    bool estimation = false;
    Traduction note;
};

// A value of the format that the sources do not settle: the name of its
// field in the file ("price", "draw_days", ...) and why.
struct Estimation {
    QString champ;
    Traduction raison;
};

// What a prize keeps after the tax where the ticket is bought: `taux` of
// the whole prize once it passes `seuil`, or (`auDela`) of the part above
// it. A rate of zero: not taxed.
struct Impot {
    Traduction nom;       // where: a country, a state
    Exact::Fraction taux; // of one
    qint64 seuil = 0;     // minor units
    bool auDela = false;
    QDate aPartirDe;
    QString source;
    bool estimation = false;

    // The tax on a prize of `montant` minor units, exact.
    Exact::Fraction sur(const Exact::Fraction& montant) const;
};

// Lines sold for one draw at an advertised jackpot, as published.
struct Ventes {
    qint64 jackpot = 0;
    std::uint64_t lignes = 0;
    QDate date;
    QString source;
};

struct Format {
    // The weeks a year counts wherever draws a week become years.
    static constexpr int SemainesParAn = 52;
    // The years that `tirages` draws take at `parSemaine` a week; 0 without draws a week.
    static constexpr double annees(double tirages, int parSemaine)
    {
        return parSemaine > 0 ? tirages / (double(SemainesParAn) * parSemaine) : 0;
    }

    QString id;
    Traduction nom;
    QDate aPartirDe;      // the rules as of this date
    QStringList sources;  // web addresses
    QString devise;       // ISO 4217 code; empty for a game without money
    qint64 prix = 0;      // one play, in minor units
    int lignesParPartie = 1;
    // The share of sales paid out as prizes; zero when the file gives none.
    Exact::Fraction fonds;
    QList<Qt::DayOfWeek> jours;

    Tambour principal;
    // Balls drawn from the main drum after the main ones; never picked.
    int bonus = 0;
    Traduction nomBonus;
    std::optional<Tambour> second;
    // A digit from 0 to `chiffre->taille` - 1, drawn apart, that the ticket
    // carries: one per ticket, shared by its lines.
    std::optional<Tambour> chiffre;

    // Separate draws a play takes part in, each of the same drums (two
    // rounds a night): the tiers' odds are those of one round.
    int manches = 1;

    // The largest advertised jackpot the rules allow.
    std::optional<qint64> plafond;
    // The date newer rules, not described here, replaced these.
    QDate remplaceLe;
    // Where the advertised jackpot is an annuity: its cash value as a share
    // of it, with its date and source. None: a lump sum.
    std::optional<Exact::Fraction> comptant;
    QDate comptantDate;
    QString comptantSource;
    // The tax rules where a ticket may be bought; the first is the default.
    // Empty: not known.
    QList<Impot> impots;
    // Published sales, from which the lines sold at a jackpot are estimated.
    QList<Ventes> ventes;

    std::optional<Multiplicateur> multiplicateur;  // on every play
    std::optional<Multiplicateur> option;          // an add-on

    // Highest first; a line is paid by the first tier whose condition it meets.
    QList<Palier> paliers;
    QList<Estimation> estimations;
    Traduction notes;

    // The file it was read from.
    QString fichier;

    bool avecArgent() const { return !devise.isEmpty(); }
    // The first tier `condition` meets, or -1 for none.
    int palier(int principal_, int bonus_, int second_, bool chiffre_) const;
};
