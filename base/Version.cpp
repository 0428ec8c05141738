#include "base/Version.h"

#include "base/Metadonnees.h"

QString Version::texte(int majeure, int mineure, int revision)
{
    return QStringLiteral("%1.%2.0.%3").arg(majeure).arg(mineure).arg(revision);
}

QString Version::programme()
{
    return texte(Metadonnees::VersionMajeure, Metadonnees::VersionMineure, Metadonnees::Revision);
}
