#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

class FichierLangue;

// Numbers as the language chosen writes them, in its locale
// (FichierLangue::locale()), whatever the system's.
namespace Nombres {

// Digits with the percent sign as the locale's language sets it: after a
// no-break space in French ("12,5 %"), right after otherwise
// ("12.5%").
QString pourcent(const QString& chiffres, const QLocale& locale);
// A share of one as a percentage with `decimales` decimals.
QString pourcent(double part, int decimales, const QLocale& locale);

// Below this share, "1 in N" reads better than a percentage.
inline constexpr double PartRare = 0.01;

// A share of one as a reader takes it in: a percentage with one decimal
// from PartRare up (and for none), else "1 in N" in the words of the
// language file, N to three significant digits.
QString part(double part, const FichierLangue& langue, const QLocale& locale);

// A date: dd/MM/yyyy in French, yyyy-MM-dd otherwise.
QString date(const QDate& d, const QLocale& locale);

} // namespace Nombres
