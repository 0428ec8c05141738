/*
 * Builds the list of playable formats from two folders. Each folder goes through lireDossier,
 * which yields its formats and adds its refusals to m_refus. The player's formats then replace
 * built-in ones of the same identifier or join the list, and the result is sorted with Classique
 * first. trouver, integre and nom all read that finished list, so they rely on the constructor
 * having run in full.
 */
#include "lottery/Catalogue.h"

#include "base/Sections.h"
#include "files/Profil.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

Catalogue::Catalogue(const QString& dossierProgramme, const QString& dossierReglages)
    : m_integre(QDir(dossierProgramme).filePath(QStringLiteral("Formats")))
    , m_joueur(QDir(dossierReglages).filePath(QStringLiteral("Formats")))
{
    // Built-in formats are read first so that a player's format of the same id overwrites the
    // built-in entry in place instead of being added beside it.
    m_formats = lireDossier(m_integre);
    for (Format& f : lireDossier(m_joueur)) {
        const auto meme = std::find_if(m_formats.begin(), m_formats.end(), [&f](const Format& g) { return g.id == f.id; });
        if (meme != m_formats.end())
            *meme = std::move(f);
        else
            m_formats.append(std::move(f));
    }
    // Classique sorts before any other id, then ids go in ascending order: ids "a", "classic" and
    // "b" come out as classic, a, b.
    std::stable_sort(m_formats.begin(), m_formats.end(), [](const Format& a, const Format& b) {
        if ((a.id == Classique) != (b.id == Classique))
            return a.id == Classique;
        return a.id < b.id;
    });
}

QList<Format> Catalogue::lireDossier(const QString& dossier)
{
    // By name, so that which of two files with one identifier wins does not
    // depend on the file system. Every "*.json" entry is taken, so that a
    // folder, a pipe or a broken link of that name is refused by name
    // rather than left out unseen.
    const QStringList noms = QDir(dossier).entryList(
        { QStringLiteral("*.json") }, QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QList<Format> formats;
    for (qsizetype i = 0; i < noms.size(); ++i) {
        // The 257th name is refused with TropDeFichiers and reading stops, so the files loaded are
        // the first 256 names in alphabetical order.
        if (i == FichiersMax) {
            m_refus.append(FichierFormat::Refus(noms[i], {}, FichierFormat::Probleme::TropDeFichiers, { QString::number(FichiersMax) }));
            break;
        }
        try {
            Format f = FichierFormat::charger(QDir(dossier).filePath(noms[i]));
            const auto meme = std::find_if(formats.begin(), formats.end(), [&f](const Format& g) { return g.id == f.id; });
            // A second file with an id already read from this folder is refused and names the
            // earlier file. The earlier one stays, since names are taken in alphabetical order.
            if (meme != formats.end())
                throw FichierFormat::Refus(noms[i], QStringLiteral("id"), FichierFormat::Probleme::IdPris,
                    { Erreurs::nomFichier(meme->fichier) });
            formats.append(std::move(f));
        } catch (const FichierFormat::Refus& refus) {
            m_refus.append(refus);
        }
    }
    return formats;
}

const Format* Catalogue::trouver(const QString& id) const
{
    const auto f = std::find_if(m_formats.begin(), m_formats.end(), [&id](const Format& g) { return g.id == id; });
    return f == m_formats.end() ? nullptr : &*f;
}

bool Catalogue::integre(const Format& format) const
{
    // Compares the format file's folder with the built-in folder, both made absolute. A file from
    // the player's folder gives a different path.
    return QFileInfo(format.fichier).absolutePath() == QFileInfo(m_integre).absoluteFilePath();
}

QString Catalogue::codeLangue(const FichierLangue& langue)
{
    return langue.TexteLangue(Sections::Langue, QStringLiteral("Code"));
}

QString Catalogue::nom(const Format& format, const QString& code)
{
    const QString n = format.nom.pour(code);
    return n.isEmpty() ? format.id : n;
}
