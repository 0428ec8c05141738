#include "base/Ecriture.h"

#include <QFileInfo>
#include <QSaveFile>

bool Ecriture::ecrire(const QString& chemin, const std::function<bool(QIODevice&)>& remplir, QString* erreur)
{
    // A reason already given by `remplir` stands unless the file has its own.
    const auto echec = [erreur](const QString& raison) {
        if (erreur && !raison.isEmpty())
            *erreur = raison;
        return false;
    };
    if (QFileInfo(chemin).isDir())
        return echec(QStringLiteral("Is a directory"));
    QSaveFile fichier(chemin);
    // Never the target itself: a failure half-way would leave it cut.
    fichier.setDirectWriteFallback(false);
    if (!fichier.open(QIODevice::WriteOnly))
        return echec(fichier.errorString());
    // Flushed here, where a failure still shows: the buffer's last write
    // would otherwise fail unseen inside commit().
    const bool rempli = remplir(fichier);
    if (!rempli || !fichier.flush() || fichier.error() != QFileDevice::NoError) {
        const QString raison = fichier.error() != QFileDevice::NoError ? fichier.errorString() : QString();
        fichier.cancelWriting();
        return echec(raison);
    }
    if (!fichier.commit())
        return echec(fichier.errorString());
    return true;
}

bool Ecriture::ecrire(const QString& chemin, const QByteArray& contenu, QString* erreur)
{
    return ecrire(
        chemin, [&contenu](QIODevice& d) { return d.write(contenu) == contenu.size(); }, erreur);
}
