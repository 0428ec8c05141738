#pragma once

#include "engine/Vies.h"

#include <QString>

class FichierLangue;
class Tableau;
class QWidget;
namespace Dessins {
struct Textes;
}
namespace Sorties {
struct Figures;
}

// What the lifetime view and the comparison share: the figures of a habit,
// the texts of its pictures, the words of the pointer's hover and of a
// screen reader over them, and their tables.
namespace VuesVies {

// The figures of habit `h` in the language in use.
Sorties::Figures figures(const Vies::Habitude& h, const FichierLangue& langue);

// The texts drawn on the histogram, or on the sample paths when `chemins`.
Dessins::Textes textesImages(const FichierLangue& langue, const Vies::Habitude& h, const Vies::Resultat& r, bool chemins);

// Where the pointer is across the histogram, `x` from 0 to 1: its class,
// by the same scale as the picture. Empty before any lifetime.
QString classeSous(const FichierLangue& langue, const Vies::Resultat& r, const QString& devise, double x);

// Where the pointer is across the sample paths: the year and the first
// path's bankroll there. Empty without paths.
QString valeurChemin(const FichierLangue& langue, const Vies::Resultat& r, const QString& devise, double x);

// The histogram in words, for a screen reader.
QString resumeHistogramme(const FichierLangue& langue, const Vies::Resultat& r, const QString& devise);

// A read-only table named `nom`, without row headers.
Tableau* table(QWidget* parent, const char* nom);

// A control of type T named `nom`.
template <class T>
T* controle(QWidget* parent, const char* nom)
{
    auto* c = new T(parent);
    c->setObjectName(QString::fromLatin1(nom));
    return c;
}

} // namespace VuesVies
