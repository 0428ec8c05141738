#pragma once

#include "base/Echec.h"
#include "historique/Epoques.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A lottery's past draws, read from a file in one of the operators' layouts
// (README.md lists them): recognised by its header and read by column name,
// in UTF-8 (with or without a BOM), UTF-16 with a BOM or Windows-1252, with
// "," or ";", newest or oldest first. Each row is checked against the rules
// of its date; a row that breaks them is skipped with its line and reason,
// never mended.
namespace Historique {

// Past this a file is not read at all: the longest real histories are a
// few hundred kilobytes.
inline constexpr qint64 TailleMax = 16 * 1024 * 1024;

struct Tirage {
    QDate date;
    int ligne = 0;    // in the file, from 1
    int epoque = 0;   // the era of its date
    std::vector<int> principal;  // sorted
    std::vector<int> bonus;      // sorted
    std::vector<int> second;     // sorted
    int chiffre = -1;            // the digit drawn; -1 without one
    // Per rank of the operator (1 first), where the file gives it: the
    // payout of one winning line, in minor units.
    std::vector<std::optional<qint64>> rapports;
};

// Why a row is skipped; each is a key of the language files' history section.
enum class Raison {
    Date,             // no date that reads
    Nombre,           // a cell that is not a number
    Manque,           // a drum with too few numbers (%1: the drum)
    TropDeNombres,    // a drum with too many (%1)
    HorsBornes,       // a number outside the drum (%1: the number, %2: the drum)
    Repete,           // a number twice in a draw (%1)
    AvantRegles,      // before the first era known (%1: its first day)
    ReglesInconnues,  // in an era whose rules are not known
    Doublon,          // the same draw as the row before it on that date
};
QString cle(Raison raison);

struct Ecart {
    int ligne = 0;
    Raison raison = Raison::Date;
    QStringList arguments;
};

struct Histoire {
    QString disposition;  // the layout recognised ("simple", "ny", "uk", "fdj", ...)
    QList<Tirage> tirages;  // oldest first; draws of one date in file order
    QList<Ecart> ecarts;    // in file order
};

// A file that cannot be read as a history: the key of its message in the
// history section of the language files, and what fills it.
class Refus : public Echec {
public:
    Refus(QString cle, QStringList arguments = {});
    const QString& cle() const { return m_cle; }
    const QStringList& arguments() const { return m_arguments; }

private:
    QString m_cle;
    QStringList m_arguments;
};

// The history in `octets`, each draw judged by `epoques`. Raises Refus for a
// file past TailleMax ("TropGrand"), an unknown header ("Entete") or a file
// with no usable row ("SansTirage").
Histoire lire(const QByteArray& octets, const QList<Epoques::Epoque>& epoques);
// The same from the file at `chemin`, read within TailleMax ("Illisible"
// when it cannot be read).
Histoire charger(const QString& chemin, const QList<Epoques::Epoque>& epoques);

// The built-in history of format `id` in the program folder
// ("Historiques/<id>.csv"), or empty when there is none.
QString integre(const QString& dossierProgramme, const QString& id);

// The text of a file in whichever of the encodings above it is written.
QString decoder(const QByteArray& octets);
// A column's name made comparable: lower case, accents dropped, blanks and
// hyphens as "_", FDJ's "_euro_millions" suffix dropped.
QString normaliser(const QString& nom);

} // namespace Historique
