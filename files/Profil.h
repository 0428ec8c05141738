#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

class DossierProgramme;
class QIODevice;

namespace Fonctions {

// One value of a profile file, by section and key; the empty text when the
// file, the section or the key is missing. Sections and keys match without
// regard to letter case; blanks (space, tab, vertical tab, form feed) around
// them and around values, spaces alone around the names asked for, and one
// matching pair of quotes around a value, are dropped; a value is cut to
// 1023 characters.
// LF, CR LF and a lone CR end a line; a line starting with ";" is a comment.
// The file is read anew at every call and decoded from Windows-1252; only
// ordinary files are read.
QString LireIni(const QString& fichier, const QString& section, const QString& cle);

} // namespace Fonctions

// The profile reader's own pieces, apart from the files.
namespace Profil {

// A line is read up to LigneMax bytes, the rest of it skipped; a file up to
// FichierMax bytes, past which what is not found yet reads as missing (a
// line that the bound cuts counts only if longer than LigneMax). Both
// lie far beyond any real profile file (a value holds 1023 characters; the
// language files hold a few kilobytes), so that a huge file costs little.
inline constexpr qsizetype LigneMax = 4096;
inline constexpr qint64 FichierMax = 1024 * 1024;

// The lookup itself, on a profile file's bytes.
QString chercherIni(QIODevice& source, const QString& section, const QString& cle);
QString chercherIni(const QByteArray& contenu, const QString& section, const QString& cle);

// Every "%CRLF%" of a text turned into CR LF.
QString appliquerCrlf(QString texte);

} // namespace Profil

// The language file in use: no file until one is derived, and then every
// text reads as empty.
class FichierLangue {
public:
    FichierLangue() = default;
    explicit FichierLangue(QString chemin) : m_chemin(std::move(chemin)) {}

    const QString& chemin() const { return m_chemin; }
    // The file of `langue` in the program folder's "Langues".
    void deriver(const DossierProgramme& programme, const QString& langue);
    void oublier() { m_chemin.clear(); }

    // A text of the file, with its line breaks, looked up at each call.
    QString TexteLangue(const QString& section, const QString& cle) const;
    // The locale that numbers, money and dates are written in: the file's
    // own ("Locale" of the numbers' section), whatever the system's; the
    // system's only while no file gives one.
    QLocale locale() const;

private:
    QString m_chemin;
};
