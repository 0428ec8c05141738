#pragma once

#include "lottery/FichierFormat.h"
#include "lottery/Format.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// A format through time: the rules in force from one date to the next. A
// format file's "eras" list (README.md) gives each era's start and what it
// changes of the file's own keys; each era is read as a whole format by
// FichierFormat, so it meets every check of today's rules.
namespace Epoques {

struct Epoque {
    QDate debut;  // its first day; invalid when the rules' start is unknown
    QDate fin;    // its last day; invalid for the era in force today
    // Whether its rules are known at all: draws of an era without them are
    // skipped, never judged by other rules.
    bool regles = true;
    // Whether the price of a play, and its prizes, are known in the file's
    // currency: money not known is left out of the sums and said so.
    bool prix = true;
    bool lots = true;
    Format format;
    Traduction note;

    bool contient(const QDate& date) const
    {
        return (!debut.isValid() || date >= debut) && (!fin.isValid() || date <= fin);
    }
};

// The eras of the format file in `octets`, oldest first; one era with no
// start for a file without "eras". `nom` is the file's name, for a refusal.
// Raises FichierFormat::Refus, its field under "eras[i]" for an era's.
QList<Epoque> lire(const QByteArray& octets, const QString& nom);
// The eras of `format`, read again from its file; one era with no start,
// the format itself, when it has no file. Raises FichierFormat::Refus.
QList<Epoque> charger(const Format& format);

// The era of `date`, or -1 when no era holds it (before the first known).
int trouver(const QList<Epoque>& epoques, const QDate& date);

} // namespace Epoques
