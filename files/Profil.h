#pragma once

#include <QByteArray>
#include <QString>

namespace Fonctions {

// One value of a profile file, by section and key; the empty text when the
// file, the section or the key is missing. Sections and keys match without
// regard to letter case; blanks around keys and values and one matching pair
// of quotes around a value are dropped; a value is cut to 1023 characters.
// The file is read anew at every call and decoded from Windows-1252.
QString LireIni(const QString& fichier, const QString& section, const QString& cle);

// The lookup itself, on a profile file's bytes.
QString ChercherIni(const QByteArray& contenu, const QString& section, const QString& cle);

// Every "%CRLF%" of a text turned into CR LF.
QString AppliquerCrlf(QString texte);

// A text of the current language file (FichierLangue), with its line breaks.
QString TexteLangue(const QString& section, const QString& cle);

} // namespace Fonctions
