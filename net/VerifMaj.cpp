#include "net/VerifMaj.h"

#include "base/Cp1252.h"
#include "base/DossierProgramme.h"
#include "base/Echec.h"
#include "base/Garde.h"
#include "files/Fichiers.h"
#include "net/Telecharger.h"

#include <QFile>

#include <algorithm>

namespace {

const QString Source = QStringLiteral("VerifMaj");

// "Update.cfg" and "ver.tmp" are a few lines; a larger one is no such file,
// and reading it whole could take any amount of memory.
QString lireTexte(const QString& chemin)
{
    const QString nom = Erreurs::nomFichier(chemin);
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        Erreurs::lever(fichier.exists() ? Erreurs::AccesChemin : Erreurs::FichierIntrouvable, Source, nom);
    const QByteArray octets = fichier.read(MiseAJour::TailleMaxFichier + 1);
    if (fichier.error() != QFileDevice::NoError)
        Erreurs::lever(Erreurs::EntreeSortie, Source, nom);
    return MiseAJour::Texte(octets, nom);
}

bool chiffres(const QString& texte)
{
    return !texte.isEmpty()
        && std::all_of(texte.cbegin(), texte.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString MiseAJour::Texte(QByteArrayView octets, const QString& nom)
{
    if (octets.size() > TailleMaxFichier)
        Erreurs::lever(Erreurs::EntreeSortie, Source, QStringLiteral("%1 : plus de %2 octets").arg(nom).arg(TailleMaxFichier));
    return Cp1252::decoder(octets);
}

QStringList MiseAJour::Lignes(const QString& texte)
{
    QStringList lignes;
    qsizetype debut = 0;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (texte[i] != u'\r')
            continue;
        lignes.append(texte.sliced(debut, i - debut));
        if (i + 1 < texte.size() && texte[i + 1] == u'\n')
            ++i;
        debut = i + 1;
    }
    if (debut < texte.size())
        lignes.append(texte.sliced(debut));
    return lignes;
}

QString MiseAJour::Sauter(const QString& texte, qsizetype nombre)
{
    if (texte.size() < nombre)
        Erreurs::lever(Erreurs::AppelIncorrect, Source, QStringLiteral("\"%1\"").arg(Erreurs::extrait(texte)));
    return texte.sliced(nombre);
}

QStringList MiseAJour::Version(const QString& texte)
{
    QStringList parties = texte.trimmed().split(u'.');
    for (QString& partie : parties) {
        if (!chiffres(partie))
            Erreurs::lever(Erreurs::TypeIncompatible, Source, QStringLiteral("\"%1\"").arg(Erreurs::extrait(texte)));
        qsizetype zeros = 0;
        while (zeros + 1 < partie.size() && partie[zeros] == u'0')
            ++zeros;
        partie = partie.sliced(zeros);
    }
    return parties;
}

bool MiseAJour::Anterieure(const QStringList& a, const QStringList& b)
{
    const QString zero = QStringLiteral("0");
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString& x = i < a.size() ? a[i] : zero;
        const QString& y = i < b.size() ? b[i] : zero;
        // Without leading zeros, the shorter number is the smaller one.
        if (x.size() != y.size())
            return x.size() < y.size();
        if (x != y)
            return x < y;
    }
    return false;
}

MiseAJour::Reglages MiseAJour::LireReglages(const QString& contenu)
{
    const QStringList lignes = Lignes(contenu);
    if (lignes.size() < 2)
        Erreurs::lever(Erreurs::EntreeSortie, Source, QStringLiteral("Update.cfg : %1 ligne(s)").arg(lignes.size()));
    return { Sauter(lignes[0], 4), Sauter(lignes[1], 5) };
}

QStringList MiseAJour::VersionInstallee(const QString& contenu)
{
    return Version(Sauter(contenu, 4));
}

std::optional<QStringList> MiseAJour::VersionPubliee(const QString& contenu)
{
    const QStringList lignes = Lignes(contenu);
    if (lignes.isEmpty())
        return std::nullopt;
    return Version(Sauter(lignes.last().section(u';', 0, 0), 4));
}

bool Fonctions::VerifMaj(const DossierProgramme& programme, Reseau& reseau)
{
    bool plusRecente = false;
    Garde(IdRapport::VerifMaj, [&] {
        const QString cfg = programme.chemin(QStringLiteral("Update.cfg"));
        if (FichierVerrouille(cfg))
            return;
        const MiseAJour::Reglages reglages = MiseAJour::LireReglages(lireTexte(cfg));
        const QStringList installee
            = MiseAJour::VersionInstallee(LireFichier(programme.chemin(reglages.fichierVersion)));

        const QString description = programme.chemin(QStringLiteral("ver.tmp"));
        if (!Telecharger(reseau, reglages.url, description, MiseAJour::TailleMaxFichier))
            return;
        if (FichierVerrouille(description))
            return;
        const QStringList publiee = MiseAJour::VersionPubliee(lireTexte(description)).value_or(installee);
        // Someone may have opened it while it was read: it is theirs now.
        if (FichierVerrouille(description))
            return;
        if (!QFile::remove(description))
            Erreurs::lever(Erreurs::AccesRefuse, Source, Erreurs::nomFichier(description));

        plusRecente = MiseAJour::Anterieure(installee, publiee);
    });
    return plusRecente;
}
