#pragma once

#include "historique/Hasard.h"
#include "historique/Historique.h"
#include "historique/Retro.h"

#include <QJsonObject>
#include <QLocale>
#include <QString>

class FichierLangue;

// The figures of real draws as a reader sees them (words from the language
// file's history section, numbers and money from the locale) and as one
// JSON object for a program (fixed keys, plain numbers, money in minor
// units, dates ISO 8601).
namespace SortiesHistoire {

// What a back-test shows: the result, the rows skipped and the currency.
struct Retro {
    const ::Retro::Resultat& resultat;
    const Historique::Histoire& histoire;
    QString devise;
    QString code;  // the tiers' language: "fr", "en"
};

QString texteRetro(const Retro& r, const FichierLangue& langue, const QLocale& locale);
QJsonObject jsonRetro(const Retro& r);

QString texteHasard(const Hasard::Resultat& r, const FichierLangue& langue, const QLocale& locale);
QJsonObject jsonHasard(const Hasard::Resultat& r);

struct Strategie {
    const ::Retro::ResultatStrategie& resultat;
    const ::Retro::Strategie& strategie;
    QString devise;
};
QString texteStrategie(const Strategie& s, const FichierLangue& langue, const QLocale& locale);
QJsonObject jsonStrategie(const Strategie& s);

// A skipped row as the reader reads it: "line 12: ...".
QString ecart(const Historique::Ecart& e, const FichierLangue& langue);

} // namespace SortiesHistoire
