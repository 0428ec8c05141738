#pragma once

#include <QString>
#include <QtGlobal>

class QLocale;

// Money: whole minor units of a currency, never a floating-point number.
namespace Argent {

// The largest amount anything holds: ten thousand billion major units of a
// two-decimal currency, far beyond any jackpot, and small enough that sums
// and products of a few amounts stay within 64 bits.
inline constexpr qint64 MontantMax = 1'000'000'000'000'000;

struct Montant {
    qint64 mineures = 0;
    QString devise;  // ISO 4217 code; empty for a game without money

    bool operator==(const Montant&) const = default;
};

// Digits after the decimal point: 0 with no currency, 0 or 3 for the few
// ISO currencies that have them, else 2 (USD, EUR, GBP, CAD, AUD ...).
int decimales(const QString& devise);

// The currency's symbol where it is unambiguous (€, £, $ for USD, CA$, A$,
// or the locale's own symbol for its own currency), else its ISO code.
QString symbole(const QString& devise, const QLocale& locale);

// The amount as `locale` writes money ("2,50 €", "$2.00", "£1,750"): its
// digits, grouping, decimal point and the symbol's place. Whole amounts of
// a thousand major units or more drop their minor digits; smaller ones keep
// them, so that prices read as prices. A loss takes the locale's minus sign.
// Without a currency, the number alone.
QString afficher(const Montant& montant, const QLocale& locale);
// An estimate as `locale` writes money, in whole major units from ten of
// them up: its cents would claim a precision it does not have.
QString afficherEstime(const Montant& montant, const QLocale& locale);
// The written number `nombre` with the currency's symbol where `locale`
// puts it. The locale's pattern is learnt from its own money text, be it
// "7 €" or a system's "€7.00"; the C locale puts the symbol first.
QString placer(const QString& nombre, const QString& devise, const QLocale& locale);
// The marker that stands for the symbol in a pattern.
inline const QString Marque = QStringLiteral("\uE000");
// `modele`, a money text of 7 (written `sept`) with Marque for the symbol,
// its figure, decimals included, replaced by `nombre` and Marque by
// `symbole`.
QString selonModele(QString modele, const QString& sept, const QString& nombre, const QString& symbole);

// An amount typed by a player, in major units: "150000000", "2.50",
// "1 500 000", "1,500,000", "2,50". Blanks, "_", "'" and the separator that
// is not the decimal point group the digits by three. Of "." and ",", the
// last one is the decimal point when both appear; either alone is the
// decimal point when it appears once, unless it follows one to three digits
// (not starting with 0) and three digits follow it, as in "1,500" (a
// currency with three decimals takes it as the decimal point). At most the
// currency's decimals, no sign, at most MontantMax minor units; anything
// else raises Erreurs::TypeIncompatible.
qint64 lire(const QString& texte, const QString& devise);

} // namespace Argent
