#include "base/Ecriture.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

namespace {

// Hands every byte to the file, a write the system cuts short (a full disk,
// a size limit) taken up again until it fails outright; whoever writes
// through it (an image or PDF writer) need not check a single write.
class Entier : public QIODevice {
public:
    explicit Entier(QSaveFile& fichier)
        : m_fichier(fichier)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    bool echoue() const { return m_echec; }
    const QString& raison() const { return m_raison; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* donnees, qint64 taille) override
    {
        qint64 fait = 0;
        while (!m_echec && fait < taille) {
            errno = 0;
            const qint64 n = m_fichier.write(donnees + fait, taille - fait);
            if (n <= 0) {
                m_echec = true;
                m_raison = m_fichier.error() != QFileDevice::NoError ? m_fichier.errorString() : QString();
                if (m_raison.isEmpty() && errno != 0)
                    m_raison = qt_error_string(errno);
            }
            fait += std::max<qint64>(n, 0);
        }
        return m_echec ? -1 : taille;
    }

private:
    QSaveFile& m_fichier;
    bool m_echec = false;
    QString m_raison;
};

} // namespace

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
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return echec(fichier.errorString());
    Entier entier(fichier);
    const bool rempli = remplir(entier);
    if (!rempli || entier.echoue() || fichier.error() != QFileDevice::NoError) {
        const QString raison = entier.echoue() ? entier.raison() : fichier.errorString();
        fichier.cancelWriting();
        return echec(fichier.error() != QFileDevice::NoError && raison.isEmpty() ? fichier.errorString() : raison);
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
