#pragma once

#include "base/Echec.h"
#include "lottery/Format.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class FichierLangue;

// A format file: one JSON object in UTF-8 (README.md lists its keys). Every
// value is checked and every count bounded, so that any bytes give either a
// format whose odds and expectation compute, or a refusal that names the
// file, the field and what is wrong.
namespace FichierFormat {

// Past this a file is not read at all: the largest real format is a few
// kilobytes.
inline constexpr qint64 TailleMax = 256 * 1024;
inline constexpr int PaliersMax = 32;
inline constexpr int TailleTambourMax = Tambour::TailleMax;
// Condition counts are bits of a 32-bit mask (Comptes).
inline constexpr int TiresMax = 31;
inline constexpr int BonusMax = 3;
inline constexpr int LignesParPartieMax = 20;
inline constexpr int MancheMax = 4;

// What is wrong; each is a key of the language files' formats section.
enum class Probleme {
    Illisible,        // the file cannot be read
    TropGrand,        // larger than TailleMax (%1: the bound in KiB)
    PasJson,          // not JSON (%1: the character where it fails)
    Manque,           // a required field is missing
    Inconnu,          // a key the format does not have
    PasObjet,
    PasListe,
    PasEntier,
    PasNombre,
    PasTexte,
    PasBooleen,
    Bornes,           // out of [%1, %2]
    TailleListe,      // a list not of %1 to %2 items
    TropLong,         // a text longer than %1 characters
    Valeur,           // a value not recognised (%1)
    Doublon,          // a value given twice (%1)
    Decimales,        // more than %1 decimals
    Exclusifs,        // %1 and %2 given together
    JamaisAtteint,    // a tier no line can meet
    SansDevise,       // money in a game without a currency
    SansMultiplicateur,
    SansOption,
    SansFonds,        // a share without "prize_fund"
    FondsInsuffisant, // the fund does not cover the prizes paid first
    JackpotSeul,      // a second tier paying the jackpot
    SansJackpot,      // a jackpot figure and no tier to pay it
    JackpotInconnu,   // a jackpot tier with neither a figure nor a share
    HorsCalcul,       // odds or amounts beyond exact 128-bit arithmetic
    IdPris,           // the identifier of another file of the folder (%1)
    TropDeFichiers,   // more format files in a folder than are read (%1)
    PasFichier,       // a folder, a pipe, a device or a link to nothing
};

// The key of `probleme` in the language files.
QString cle(Probleme probleme);

// A format file that does not load.
class Refus : public Echec {
public:
    Refus(QString fichier, QString champ, Probleme probleme, QStringList arguments = {});

    // The file's name, without its folder.
    const QString& fichier() const { return m_fichier; }
    // A JSON path ("tiers[3].prize.amount"); empty for the file as a whole.
    const QString& champ() const { return m_champ; }
    Probleme probleme() const { return m_probleme; }
    const QStringList& arguments() const { return m_arguments; }

private:
    QString m_fichier;
    QString m_champ;
    Probleme m_probleme;
    QStringList m_arguments;
};

// The format in `octets`; `nom` is the file's name, for a refusal. Pools
// given as a share of the prize fund get their average payout here (see
// README.md). Raises Refus.
Format lire(const QByteArray& octets, const QString& nom);
// The format in the file at `chemin`, read within TailleMax; `fichier` is
// set to the path. Raises Refus.
Format charger(const QString& chemin);

// The refusal as the player reads it, in the language of `langue`.
QString message(const Refus& refus, const FichierLangue& langue);

} // namespace FichierFormat
