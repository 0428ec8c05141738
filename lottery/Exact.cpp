/*
 * Implements 128-bit integer arithmetic that checks for overflow, reduced fractions built on it,
 * and decimal writing and reading. somme and produit raise Depassement through depasser instead of
 * wrapping. Every Fraction result passes through the constructor, which divides by the gcd, so
 * terms stay reduced and == can compare terms. Multiplication and addition cancel common factors
 * before multiplying, and comparison and rounding use no products at all.
 */
#include "lottery/Exact.h"

#include "base/Echec.h"

#include <QList>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace {

const QString Source = QStringLiteral("Exact");

[[noreturn]] void depasser()
{
    Echec::lever(Erreurs::Depassement, Source);
}

// a/b < c/d by their continued fractions: no product, so no overflow.
bool inferieur(Exact::Entier a, Exact::Entier b, Exact::Entier c, Exact::Entier d)
{
    // Comparing the reciprocals of the fractional parts turns the answer over.
    bool inverse = false;
    // Trace for 2/3 < 3/4: whole parts 0 and 0, remainders 2 and 3, then 3/2 against 4/3 inverted
    // gives whole parts 1 and 1. Then 2/1 against 3/1, inverted back, gives 2 < 3, so the answer
    // is true.
    for (;;) {
        const Exact::Entier ia = a / b;
        const Exact::Entier ic = c / d;
        if (ia != ic)
            return (ia < ic) != inverse;
        const Exact::Entier ra = a % b;
        const Exact::Entier rc = c % d;
        if (ra == 0 && rc == 0)
            return false;
        // Here the whole parts are equal and only a/b has no remainder, so a/b is the smaller
        // unless the level is inverted.
        if (ra == 0)
            return !inverse;
        if (rc == 0)
            return inverse;
        a = std::exchange(b, ra);
        c = std::exchange(d, rc);
        inverse = !inverse;
    }
}

} // namespace

Exact::Entier Exact::somme(Entier a, Entier b)
{
    Entier r;
    // The GCC builtins report whether the exact result wrapped, for unsigned 128-bit values as for
    // any other.
    if (__builtin_add_overflow(a, b, &r))
        depasser();
    return r;
}

Exact::Entier Exact::produit(Entier a, Entier b)
{
    Entier r;
    if (__builtin_mul_overflow(a, b, &r))
        depasser();
    return r;
}

Exact::Entier Exact::pgcd(Entier a, Entier b)
{
    // Euclid's algorithm: pgcd(a, 0) is a and pgcd(0, b) is b, so a zero numerator reduces to 0/1.
    while (b != 0)
        a = std::exchange(b, a % b);
    return a;
}

Exact::Entier Exact::combinaisons(int n, int k)
{
    if (n < 0 || k < 0 || k > n)
        return 0;
    // C(n, k) = C(n, n - k), and the smaller k takes fewer steps.
    k = std::min(k, n - k);
    // After step i, r = C(n, i + 1); r (n - i) is a multiple of i + 1, so
    // dividing out their common factor first keeps every step exact and no
    // larger than the result.
    Entier r = 1;
    for (int i = 0; i < k; ++i) {
        const Entier diviseur = Entier(i + 1);
        const Entier g = pgcd(r, diviseur);
        // Trace for C(6, 3): i 0 gives r 6; i 1 has g = pgcd(6, 2) = 2, so r = 3 x 5 = 15; i 2 has
        // g = pgcd(15, 3) = 3, so r = 5 x 4 = 20.
        r = produit(r / g, Entier(n - i) / (diviseur / g));
    }
    return r;
}

QString Exact::texte(Entier n)
{
    // Forty characters hold the 39 digits of the largest 128-bit value.
    char chiffres[40];
    int i = 40;
    // A do-while, so that zero still writes "0".
    do {
        chiffres[--i] = char('0' + int(n % 10));
        n /= 10;
    } while (n != 0);
    return QString::fromLatin1(chiffres + i, 40 - i);
}

QString Exact::texte(Entier n, const QLocale& locale)
{
    const QString simples = texte(n);
    const QString zero = locale.zeroDigit();
    const bool grouper = !(locale.numberOptions() & QLocale::OmitGroupSeparator);
    QString resultat;
    for (qsizetype i = 0; i < simples.size(); ++i) {
        // A separator goes before each digit whose count of remaining digits, itself included, is
        // a multiple of three: "1234567" becomes 1,234,567.
        if (grouper && i > 0 && (simples.size() - i) % 3 == 0)
            resultat += locale.groupSeparator();
        const int chiffre = simples[i].unicode() - u'0';
        // In a locale whose zero digit is one UTF-16 unit, digits count up from that zero;
        // otherwise the ASCII digits stay.
        if (zero.size() == 1)
            resultat += QChar(char16_t(zero[0].unicode() + chiffre));
        else
            resultat += simples[i];
    }
    return resultat;
}

Exact::Fraction::Fraction(Entier numerateur, Entier denominateur)
{
    if (denominateur == 0)
        Echec::lever(Erreurs::AppelIncorrect, Source);
    // pgcd(0, q) is q, so any zero fraction becomes 0/1.
    const Entier g = pgcd(numerateur, denominateur);
    m_p = numerateur / g;
    m_q = denominateur / g;
}

Exact::Fraction Exact::Fraction::operator+(const Fraction& autre) const
{
    // Uses the least common multiple of the denominators, (q1 / g) x q2, which is smaller than
    // their plain product.
    const Entier g = pgcd(m_q, autre.m_q);
    const Entier q = produit(m_q / g, autre.m_q);
    return Fraction(somme(produit(m_p, autre.m_q / g), produit(autre.m_p, m_q / g)), q);
}

Exact::Fraction Exact::Fraction::operator-(const Fraction& autre) const
{
    // Checked first because the unsigned subtraction below would otherwise wrap.
    if (*this < autre)
        Echec::lever(Erreurs::Depassement, Source);
    const Entier g = pgcd(m_q, autre.m_q);
    const Entier q = produit(m_q / g, autre.m_q);
    // After the check, the first cross product is at least the second, so the difference is not
    // negative.
    return Fraction(produit(m_p, autre.m_q / g) - produit(autre.m_p, m_q / g), q);
}

Exact::Fraction Exact::Fraction::operator*(const Fraction& autre) const
{
    // Cross-cancels before multiplying. Example: 4/9 x 3/8 has g1 = pgcd(4, 8) = 4 and g2 =
    // pgcd(3, 9) = 3, giving (1 x 1) / (3 x 2) = 1/6 with no reduction needed.
    const Entier g1 = pgcd(m_p, autre.m_q);
    const Entier g2 = pgcd(autre.m_p, m_q);
    return Fraction(produit(m_p / g1, autre.m_p / g2), produit(m_q / g2, autre.m_q / g1));
}

Exact::Fraction Exact::Fraction::operator/(const Fraction& autre) const
{
    if (autre.m_p == 0)
        Echec::lever(Erreurs::AppelIncorrect, Source);
    // Divides by multiplying with the reciprocal, whose terms are already reduced.
    return *this * Fraction(autre.m_q, autre.m_p);
}

bool Exact::Fraction::operator<(const Fraction& autre) const
{
    return inferieur(m_p, m_q, autre.m_p, autre.m_q);
}

Exact::Entier Exact::Fraction::arrondi() const
{
    // Examples: 7/2 has entier 3 and reste 1, and 1 >= 2 - 1 gives 4; 4/3 has reste 1 against 3 -
    // 1 = 2 and stays 1.
    const Entier entier = m_p / m_q;
    const Entier reste = m_p % m_q;
    // reste >= q - reste: at least a half, without doubling anything.
    return reste != 0 && reste >= m_q - reste ? entier + 1 : entier;
}

QString Exact::Fraction::texte() const
{
    return Exact::texte(m_p) + QLatin1Char('/') + Exact::texte(m_q);
}

QString Exact::decimal(const Fraction& f, int decimales, const QLocale& locale)
{
    // Long division; r * 10 is taken as ten additions modulo q so that it
    // never overflows, whatever q.
    const Entier q = f.denominateur();
    Entier entier = f.numerateur() / q;
    Entier r = f.numerateur() % q;
    QList<int> chiffres;
    // Each pass produces one digit and leaves the new remainder in r.
    for (int i = 0; i < decimales; ++i) {
        Entier dix = 0;
        int chiffre = 0;
        for (int j = 0; j < 10; ++j) {
            // Adds r ten times modulo q: when adding r would reach q (dix >= q - r), it subtracts
            // q - r instead and counts one; that count is the digit. For 1/3, r is 1 and q is 3,
            // which gives digit 3 and r 1 again.
            if (dix >= q - r) {
                dix -= q - r;
                ++chiffre;
            } else {
                dix += r;
            }
        }
        r = dix;
        chiffres.append(chiffre);
    }
    // A remainder of at least half of q rounds up, and trailing nines carry. Example: 249/250 at
    // two decimals gives digits 9 and 9 with remainder 150 >= 100, so both become 0, entier
    // becomes 1 and the text is "1".
    if (r != 0 && r >= q - r) {
        qsizetype i = chiffres.size();
        while (i > 0 && chiffres[i - 1] == 9)
            chiffres[--i] = 0;
        if (i > 0)
            ++chiffres[i - 1];
        else
            entier = somme(entier, 1);
    }
    while (!chiffres.isEmpty() && chiffres.last() == 0)
        chiffres.removeLast();
    // Each decimal digit also goes through the locale's digits; a single digit gets no separator.
    QString n = texte(entier, locale);
    if (!chiffres.isEmpty()) {
        n += locale.decimalPoint();
        for (int c : chiffres)
            n += texte(Entier(c), locale);
    }
    return n;
}

QString Exact::unSur(const Fraction& probabilite, const QLocale& locale)
{
    if (probabilite.estNulle())
        return {};
    // Swaps the terms to get q/p. Example: 3/7 gives 7/3, written 2.33.
    return decimal(Fraction(probabilite.denominateur(), probabilite.numerateur()), 2, locale);
}

std::optional<Exact::Fraction> Exact::lireDecimal(const QString& texte, int decimales)
{
    const QString t = texte.trimmed();
    Entier n = 0;
    Entier q = 1;
    bool point = false;
    int apres = 0;
    int chiffres = 0;
    for (const QChar c : t) {
        // A point and a comma are both taken as the decimal mark, once; no digit grouping is
        // accepted.
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (point)
                return std::nullopt;
            point = true;
            continue;
        }
        // Thirty digits keep n below 10^30, far under the 128-bit limit, so the unchecked n * 10
        // cannot wrap.
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || ++chiffres > 30)
            return std::nullopt;
        n = n * 10 + Entier(c.unicode() - '0');
        if (point) {
            // Too many decimals are refused, not rounded.
            if (++apres > decimales)
                return std::nullopt;
            q *= 10;
        }
    }
    // An empty text or a lone point holds no digits and is refused.
    if (chiffres == 0)
        return std::nullopt;
    // The constructor reduces the result: "2.50" gives 250/100, stored as 5/2.
    return Fraction(n, q);
}
