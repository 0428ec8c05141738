#pragma once

#include <QString>

#include <optional>

class QLocale;

// Exact arithmetic for odds and expected values: unsigned 128-bit integers
// and reduced fractions of them. Nothing wraps: a result that does not fit
// raises Erreurs::Depassement.
namespace Exact {

// gcc and clang (MinGW's too) have it; __extension__ keeps -Wpedantic quiet.
__extension__ typedef unsigned __int128 Entier;

inline constexpr Entier EntierMax = ~Entier(0);

Entier somme(Entier a, Entier b);
Entier produit(Entier a, Entier b);
Entier pgcd(Entier a, Entier b);
// C(n, k): the ways to take k of n; 0 when k < 0 or k > n.
Entier combinaisons(int n, int k);

// The decimal digits, plain.
QString texte(Entier n);
// The decimal digits in `locale`'s digits, grouped by thousands unless the
// locale omits group separators (QLocale::c() does: the plain form).
QString texte(Entier n, const QLocale& locale);

// p/q, always reduced, q > 0.
class Fraction {
public:
    Fraction() = default;
    // Fails on a zero denominator.
    explicit Fraction(Entier numerateur, Entier denominateur = 1);

    Entier numerateur() const { return m_p; }
    Entier denominateur() const { return m_q; }
    bool estNulle() const { return m_p == 0; }

    Fraction operator+(const Fraction& autre) const;
    // Fails when the result would be below zero.
    Fraction operator-(const Fraction& autre) const;
    Fraction operator*(const Fraction& autre) const;
    // Fails on a division by zero.
    Fraction operator/(const Fraction& autre) const;
    Fraction& operator+=(const Fraction& autre) { return *this = *this + autre; }

    // Reduced forms are unique: equal fractions have equal terms.
    bool operator==(const Fraction&) const = default;
    bool operator<(const Fraction& autre) const;

    // The nearest integer, halves rounded up.
    Entier arrondi() const;
    // "p/q"; "p" alone is never used, so that a reader always sees the form.
    QString texte() const;

private:
    Entier m_p = 0;
    Entier m_q = 1;
};

// The fraction as a decimal number with at most `decimales` decimals
// (rounded, halves up, trailing zeros dropped), in `locale`'s digits,
// grouping and decimal point.
QString decimal(const Fraction& f, int decimales, const QLocale& locale);

// A decimal the player typed ("0.49", "0,49", "24", "8.82"): digits with at
// most one decimal point or comma and at most `decimales` decimals, no sign,
// no exponent. None when it does not read.
std::optional<Fraction> lireDecimal(const QString& texte, int decimales);

// N of "1 in N" for a probability: q/p with at most two decimals, as
// decimal() writes it. Empty for a zero probability.
QString unSur(const Fraction& probabilite, const QLocale& locale);

} // namespace Exact
