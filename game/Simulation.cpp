/*
 * Reads a typed simulation count: digits with blanks or group separators between them, and 0 for
 * anything else or for a count above TiragesMax.
 */
#include "game/Simulation.h"

#include <QLocale>

#include <algorithm>

std::uint64_t Simulation::lireNombre(const QString& texte, const QLocale& locale)
{
    QString chiffres;
    for (const QChar c : texte.trimmed()) {
        if (c.isDigit())
            chiffres.append(c);
        else if (!(c.isSpace() || c == locale.groupSeparator() || c == u'\u202F' || c == u'\u00A0'))
            return 0;
    }
    // Eleven digits reach past the largest count; more would only overflow.
    if (chiffres.isEmpty() || chiffres.size() > 11)
        return 0;
    const std::uint64_t n = chiffres.toULongLong();
    // A typed "0" also gives 0, so 0 always means no valid count.
    return n <= TiragesMax ? n : 0;
}
