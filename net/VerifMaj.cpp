/*
 * Checks for a newer published version: the free functions in VerifMaj turn the text of the update
 * files into settings and version lists, and Fonctions::VerifMaj drives them over the files and
 * the network. The check reads "Update.cfg" first, because it names both the local version file
 * and the address of the description. The description is downloaded into a fresh temporary folder,
 * read, removed, and its version compared with the installed one. Each parsing step raises through
 * Echec on bad input instead of returning a code, so one Garde::valeur call around the whole check
 * turns any of them into the answer false.
 */
#include "net/VerifMaj.h"

#include "base/Cp1252.h"
#include "base/DossierProgramme.h"
#include "base/Echec.h"
#include "base/Garde.h"
#include "files/Fichiers.h"
#include "net/Telecharger.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// The source that every failure raised in this file is reported under.
const QString Source = QStringLiteral("VerifMaj");

// "Update.cfg" and "ver.tmp" are a few lines; a larger one is no such file,
// and reading it whole could take any amount of memory.
QString lireTexte(const QString& chemin)
{
    const QString nom = Erreurs::nomFichier(chemin);
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        Echec::lever(fichier.exists() ? Erreurs::AccesChemin : Erreurs::FichierIntrouvable, Source, nom);
    // Reading one byte past the limit lets texte tell a file of exactly TailleMaxFichier bytes
    // from a longer one, without reading the rest of a large file.
    const QByteArray octets = fichier.read(VerifMaj::TailleMaxFichier + 1);
    if (fichier.error() != QFileDevice::NoError)
        Echec::lever(Erreurs::EntreeSortie, Source, nom);
    return VerifMaj::texte(octets, nom);
}

// An empty part is refused, so "1..2", "1." and an empty text all fail in version; so does any
// sign, space or other non-ASCII-digit inside a part.
bool chiffres(const QString& texte)
{
    return !texte.isEmpty()
        && std::all_of(texte.cbegin(), texte.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString VerifMaj::texte(QByteArrayView octets, const QString& nom)
{
    if (octets.size() > TailleMaxFichier)
        Echec::lever(Erreurs::EntreeSortie, Source, QStringLiteral("%1 : plus de %2 octets").arg(nom).arg(TailleMaxFichier));
    return Cp1252::decoder(octets);
}

QStringList VerifMaj::lignes(const QString& texte)
{
    QStringList lignes;
    qsizetype debut = 0;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (texte[i] != u'\r')
            continue;
        // Worked example: "a\r\nb\rc\n" gives "a", "b" and "c\n", since a lone LF stays inside its
        // line; "a\r" gives only "a", with no empty line after it.
        lignes.append(texte.sliced(debut, i - debut));
        if (i + 1 < texte.size() && texte[i + 1] == u'\n')
            ++i;
        debut = i + 1;
    }
    if (debut < texte.size())
        lignes.append(texte.sliced(debut));
    return lignes;
}

QString VerifMaj::sauter(const QString& texte, qsizetype nombre)
{
    if (texte.size() < nombre)
        Echec::lever(Erreurs::AppelIncorrect, Source, QStringLiteral("\"%1\"").arg(Erreurs::extrait(texte)));
    return texte.sliced(nombre);
}

QStringList VerifMaj::version(const QString& texte)
{
    QStringList parties = texte.trimmed().split(u'.');
    for (QString& partie : parties) {
        if (!chiffres(partie))
            Echec::lever(Erreurs::TypeIncompatible, Source, QStringLiteral("\"%1\"").arg(Erreurs::extrait(texte)));
        qsizetype zeros = 0;
        // Stopping one short of the end keeps at least one digit: "007" becomes "7" and "000"
        // becomes "0".
        while (zeros + 1 < partie.size() && partie[zeros] == u'0')
            ++zeros;
        partie = partie.sliced(zeros);
    }
    return parties;
}

bool VerifMaj::anterieure(const QStringList& a, const QStringList& b)
{
    const QString zero = QStringLiteral("0");
    // Worked example: [1, 10] against [1, 9] differs first in length at the second part, 2 > 1, so
    // the answer is false; "1.2" against "1.2.0" pads the third part with "0" and finds them
    // equal.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString& x = i < a.size() ? a[i] : zero;
        const QString& y = i < b.size() ? b[i] : zero;
        // Without leading zeros, the shorter number is the smaller one.
        if (x.size() != y.size())
            return x.size() < y.size();
        // Same length and no leading zeros, so the order of the digit strings is the numeric
        // order.
        if (x != y)
            return x < y;
    }
    // Equal versions are not earlier, so an unchanged publication reports no update.
    return false;
}

VerifMaj::Reglages VerifMaj::lireReglages(const QString& contenu)
{
    const QStringList lignes = VerifMaj::lignes(contenu);
    if (lignes.size() < 2)
        Echec::lever(Erreurs::EntreeSortie, Source, QStringLiteral("Update.cfg : %1 ligne(s)").arg(lignes.size()));
    // Lines after the second are ignored; a first or second line too short to skip raises through
    // sauter.
    return { sauter(lignes[0], 4), sauter(lignes[1], 5) };
}

QStringList VerifMaj::versionInstallee(const QString& contenu)
{
    return version(sauter(contenu, 4));
}

std::optional<QStringList> VerifMaj::versionPubliee(const QString& contenu)
{
    const QStringList lignes = VerifMaj::lignes(contenu);
    if (lignes.isEmpty())
        return std::nullopt;
    // A last line without ";" is taken whole as the first field.
    return version(sauter(lignes.last().section(u';', 0, 0), 4));
}

bool Fonctions::VerifMaj(const DossierProgramme& programme, Reseau& reseau)
{
    return Garde::valeur(IdRapport::VerifMaj, false, [&] {
        const QString cfg = programme.chemin(QStringLiteral("Update.cfg"));
        if (FichierVerrouille(cfg))
            return false;
        const VerifMaj::Reglages reglages = VerifMaj::lireReglages(lireTexte(cfg));
        const QStringList installee
            = VerifMaj::versionInstallee(LireFichier(programme.chemin(reglages.fichierVersion)));

        // The program folder may be read-only (an installed copy): the
        // description goes to a folder of this check's own among the user's
        // temporary files, which goes with everything in it at the end.
        const QTemporaryDir dossier(QDir::tempPath() + QStringLiteral("/vobi-XXXXXX"));
        // Without a temporary folder the check answers false without raising.
        if (!dossier.isValid())
            return false;
        const QString description = dossier.filePath(QStringLiteral("ver.tmp"));
        if (!Telecharger(reseau, reglages.url, description, VerifMaj::TailleMaxFichier))
            return false;
        if (FichierVerrouille(description))
            return false;
        // A description with no line counts as the installed version, which makes the final answer
        // false.
        const QStringList publiee = VerifMaj::versionPubliee(lireTexte(description)).value_or(installee);
        // Someone may have opened it while it was read: it is theirs now.
        if (FichierVerrouille(description))
            return false;
        // A description that cannot be removed is raised as a failure; the temporary folder itself
        // is still removed when dossier goes out of scope.
        if (!QFile::remove(description))
            Echec::lever(Erreurs::AccesRefuse, Source, Erreurs::nomFichier(description));

        return VerifMaj::anterieure(installee, publiee);
    });
}
