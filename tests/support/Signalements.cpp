/*
 * Records every failure a guard reports into liste while the object lives: the constructor
 * installs a report that appends each one, and keeps the report it replaced so that the destructor
 * can put it back.
 */
#include "tests/support/Signalements.h"

#include <QStringList>

Signalements::Signalements()
    : m_precedent(Garde::installerRapport([this](IdRapport id, const Echec& echec) { liste.append({ id, echec }); }))
{
}

Signalements::~Signalements()
{
    // Gives the saved report back to Garde; it is moved because this object never uses it again.
    Garde::installerRapport(std::move(m_precedent));
}

QList<int> Signalements::ids() const
{
    QList<int> resultat;
    for (const Signalement& s : liste)
        resultat.append(int(s.id));
    return resultat;
}

QString Signalements::texte() const
{
    QStringList lignes;
    for (const Signalement& s : liste)
        lignes.append(QStringLiteral("ID %1: %2").arg(int(s.id)).arg(QString::fromUtf8(s.echec.what())));
    return lignes.join(QLatin1Char('\n'));
}
