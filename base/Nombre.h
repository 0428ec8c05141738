#pragma once

#include <QString>

namespace Fonctions {

// The number a text begins with: blanks skipped, an optional sign, digits
// with at most one "." as the decimal point, as far as they go; 0 when the
// text does not begin with a number.
double ValeurNumerique(const QString& texte);

} // namespace Fonctions
