/*
 * Builds paths by joining the stored folder, a '/' and a name relative to it; the language file's
 * path goes through the same join.
 */
#include "base/DossierProgramme.h"

#include <QCoreApplication>

DossierProgramme::DossierProgramme()
    : m_dossier(QCoreApplication::applicationDirPath())
{
}

DossierProgramme::DossierProgramme(QString dossier)
    : m_dossier(std::move(dossier))
{
}

QString DossierProgramme::chemin(const QString& nom) const
{
    // A '/' serves on Windows too, since Qt paths accept it there.
    return m_dossier + QLatin1Char('/') + nom;
}

QString DossierProgramme::fichierLangue(const QString& langue) const
{
    return chemin(QStringLiteral("Langues/") + langue + QStringLiteral(".lng"));
}
