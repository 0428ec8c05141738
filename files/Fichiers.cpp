#include "files/Fichiers.h"

#include "base/Cp1252.h"
#include "base/Garde.h"
#include "platform/Systeme.h"

#include <QFile>
#include <QFileInfo>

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
    // The one helper that never reports: any failure answers false.
    return Garde::valeurMuette(false, [&] {
        const QFileInfo info(chemin);
        return info.isFile() && !info.isHidden() && !Systeme::estFichierSysteme(chemin);
    });
}

bool Fonctions::FichierVerrouille(const QString& chemin)
{
    return Garde::valeur(IdRapport::FichierVerrouille, false, [&] { return Systeme::fichierOuvertParAutreProcessus(chemin); });
}

QString Fonctions::LireFichier(const QString& chemin)
{
    // What was read before a failure is the answer: the text lives outside
    // the guard.
    QString texte;
    Garde::operation(IdRapport::LireFichier, [&] {
        QFile fichier(chemin);
        if (!fichier.open(QIODevice::ReadOnly)) {
            const QFileInfo info(chemin);
            const int numero = !info.exists() ? Erreurs::FichierIntrouvable
                : !info.isReadable()          ? Erreurs::AccesRefuse
                                              : Erreurs::AccesChemin;
            Echec::lever(numero, QStringLiteral("LireFichier"), Erreurs::nomFichier(chemin));
        }
        char morceau[1024];
        for (;;) {
            const qint64 lus = fichier.read(morceau, sizeof morceau);
            if (lus < 0)
                Echec::lever(Erreurs::EntreeSortie, QStringLiteral("LireFichier"), Erreurs::nomFichier(chemin));
            if (lus == 0)
                break;
            texte += Cp1252::decoder(QByteArrayView(morceau, lus));
        }
    });
    return texte;
}

QString Fonctions::DossierSpecial(int dossier)
{
    return Garde::valeur(IdRapport::DossierSpecial, QString(), [&] {
        // The application-data folder is the only one the program asks for;
        // any other number is a folder this system does not know.
        if (dossier != 26)
            return QString();
        QString chemin = Systeme::dossierDonneesApplication();
        if (!chemin.isEmpty() && !chemin.endsWith(QLatin1Char('/')) && !chemin.endsWith(QLatin1Char('\\')))
            chemin += QLatin1Char('/');
        return chemin;
    });
}
