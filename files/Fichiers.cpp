#include "files/Fichiers.h"

#include "base/Cp1252.h"
#include "base/Garde.h"
#include "platform/Systeme.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Failures name the file, not its full path: the path holds the user's name
// and the report travels to the maker's server.
QString nomSeul(const QString& chemin)
{
    return QFileInfo(chemin).fileName();
}

} // namespace

bool Fonctions::FichierExiste(const QString& chemin)
{
    if (chemin.isEmpty())
        return false;
#ifdef Q_OS_WIN
    // Wildcards match nothing here: a path that holds one names no single
    // file. Elsewhere they are ordinary characters of a name.
    if (chemin.contains(QLatin1Char('*')) || chemin.contains(QLatin1Char('?')))
        return false;
#endif
    bool existe = false;
    // The one helper that never reports: any failure answers false.
    GardeMuette([&] {
        const QFileInfo info(chemin);
        existe = info.isFile() && !info.isHidden() && !Systeme::estFichierSysteme(chemin);
    });
    return existe;
}

bool Fonctions::FichierVerrouille(const QString& chemin)
{
    bool tenu = false;
    Garde(IdRapport::FichierVerrouille, [&] { tenu = Systeme::fichierOuvertParAutreProcessus(chemin); });
    return tenu;
}

QString Fonctions::LireFichier(const QString& chemin)
{
    QString texte;
    Garde(IdRapport::LireFichier, [&] {
        QFile fichier(chemin);
        if (!fichier.open(QIODevice::ReadOnly)) {
            const QFileInfo info(chemin);
            const int numero = !info.exists() ? Erreurs::FichierIntrouvable
                : !info.isReadable()          ? Erreurs::AccesRefuse
                                              : Erreurs::AccesChemin;
            Erreurs::lever(numero, QStringLiteral("LireFichier"), nomSeul(chemin));
        }
        char morceau[1024];
        for (;;) {
            const qint64 lus = fichier.read(morceau, sizeof morceau);
            if (lus < 0)
                Erreurs::lever(Erreurs::EntreeSortie, QStringLiteral("LireFichier"), nomSeul(chemin));
            if (lus == 0)
                break;
            texte += Cp1252::decoder(QByteArrayView(morceau, lus));
        }
    });
    return texte;
}

QString Fonctions::DossierSpecial(int dossier)
{
    QString chemin;
    const bool fait = Garde(IdRapport::DossierSpecial, [&] {
        // The application-data folder is the only one the program asks for;
        // any other number is a folder this system does not know.
        if (dossier != 26)
            return;
        chemin = Systeme::dossierDonneesApplication();
        if (!chemin.isEmpty() && !chemin.endsWith(QLatin1Char('/')) && !chemin.endsWith(QLatin1Char('\\')))
            chemin += QLatin1Char('/');
    });
    return fait ? chemin : QString();
}
