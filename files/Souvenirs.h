#pragma once

#include <QJsonObject>
#include <QString>

// What the windows of the simulation remember between runs: for each window,
// a few values by name, in a JSON file of their own beside the settings
// file. The file is read once, at the first lookup, and written whole at
// each change. A file that is missing, too large or not a JSON object
// reads as nothing remembered.
class Souvenirs {
public:
    // The file is read up to this size.
    static constexpr qint64 TailleMax = 256 * 1024;

    // An empty path remembers for this run only.
    explicit Souvenirs(QString chemin = {});

    // The values of a window; empty when none are remembered.
    QJsonObject valeurs(const QString& fenetre);
    // Replaces the window's values and writes the file. False when the file
    // could not be written: the values are still kept for this run.
    bool retenir(const QString& fenetre, const QJsonObject& valeurs);

private:
    void charger();

    QString m_chemin;
    QJsonObject m_tout;
    bool m_charge = false;
};
