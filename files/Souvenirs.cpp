/*
 * Keeps every window's remembered values in one JSON object keyed by window name. The object is
 * filled from the file at most once, by whichever of valeurs or retenir comes first, and retenir
 * writes it back whole only when a window's values actually change.
 */
#include "files/Souvenirs.h"

#include "base/Ecriture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

Souvenirs::Souvenirs(QString chemin)
    : m_chemin(std::move(chemin))
{
}

void Souvenirs::charger()
{
    if (m_charge)
        return;
    // Set before any read, so a file that is missing, too large or unreadable is never tried again
    // during this run.
    m_charge = true;
    if (m_chemin.isEmpty() || !QFileInfo(m_chemin).isFile())
        return;
    QFile fichier(m_chemin);
    if (fichier.size() > TailleMax || !fichier.open(QIODevice::ReadOnly))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(fichier.read(TailleMax));
    if (document.isObject())
        m_tout = document.object();
}

QJsonObject Souvenirs::valeurs(const QString& fenetre)
{
    charger();
    return m_tout.value(fenetre).toObject();
}

bool Souvenirs::retenir(const QString& fenetre, const QJsonObject& valeurs)
{
    charger();
    // Identical values skip the write and count as success.
    if (m_tout.value(fenetre).toObject() == valeurs)
        return true;
    m_tout.insert(fenetre, valeurs);
    if (m_chemin.isEmpty())
        return true;
    if (!QDir().mkpath(QFileInfo(m_chemin).absolutePath()))
        return false;
    return Ecriture::ecrire(m_chemin, QJsonDocument(m_tout).toJson(QJsonDocument::Indented));
}
