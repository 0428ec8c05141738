#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DossierProgramme;
class Reseau;

namespace Fonctions {

// Whether the maker publishes a newer version than the one installed.
// Reads "Update.cfg" and the local version file it names, in the program
// folder, and the description downloaded into "ver.tmp" in a temporary
// folder of the user's, removed afterwards whatever happens; a failure is
// reported under IdRapport::VerifMaj and answers false.
bool VerifMaj(const DossierProgramme& programme, Reseau& reseau);

} // namespace Fonctions

// The reading of the update files and the comparison of versions, apart from
// the files and the network.
namespace VerifMaj {

// The largest "Update.cfg" and version description read or downloaded. The
// description is one line of a few fields and the settings two lines: 16 KiB
// leaves room for long notes, and the box that reports a bad one stays small.
inline constexpr qint64 TailleMaxFichier = 16 * 1024;

// What "Update.cfg" tells: where the version description is published, and
// the name of the local version file relative to the program folder.
struct Reglages {
    QString url;
    QString fichierVersion;
};

// The text of an update file read as bytes; more than TailleMaxFichier
// bytes is a failure that names the file `nom`.
QString texte(QByteArrayView octets, const QString& nom);

// The lines of a text file: each ends at CR LF or at a lone CR, never at a
// lone LF; a final line without an ending counts, an empty text has none.
QStringList lignes(const QString& texte);

// The text without its first `nombre` characters. A shorter text is a
// failure; a text of exactly `nombre` characters leaves the empty text.
QString sauter(const QString& texte, qsizetype nombre);

// A dotted version, white space around it ignored: its parts as whole
// numbers, each kept as its decimal digits without leading zeros so that no
// part can overflow. A part that is not a whole number is a failure.
QStringList version(const QString& texte);

// Whether version `a` comes before version `b`, comparing part by part as
// whole numbers; missing parts count as 0.
bool anterieure(const QStringList& a, const QStringList& b);

// Line 1 of "Update.cfg" after 4 skipped characters is the URL, line 2
// after 5 skipped characters the version file. Fewer lines are a failure.
Reglages lireReglages(const QString& contenu);

// The installed version from the local version file: 4 skipped characters,
// then the version.
QStringList versionInstallee(const QString& contenu);

// The published version from "ver.tmp": the first ";" field of its last
// line, after 4 skipped characters. None when the file holds no line.
std::optional<QStringList> versionPubliee(const QString& contenu);

} // namespace VerifMaj
