#pragma once

#include "base/Compte16.h"

#include <QObject>
#include <QString>

// Every setting and statistic that outlives one run of the program.
struct EnregistrementConfig {
    QString Langue;
    qint16 StatsAtStart = 0;   // flags: true = -1, false = 0
    qint16 UpdateAtStart = 0;
    Compte16 TirageTotal;
    Compte16 TirageDe1;
    Compte16 TirageDe2;
    Compte16 TirageDe3;
    Compte16 TirageDe4;
    Compte16 TirageDe5;
    Compte16 TirageDe6;
    Compte16 TirageDe7;

    // TirageDe1 .. TirageDe7 by their number of matches, 1 to 7.
    Compte16& tirageDe(int correspondances);
    Compte16 tirageDe(int correspondances) const;

    bool operator==(const EnregistrementConfig& autre) const;
};

// The values of a flag of the record.
namespace Config {
inline constexpr qint16 Vrai = -1;
inline constexpr qint16 Faux = 0;
}

// The program's record, zeroed when made. The windows read it; it changes
// only through the methods below: the start-up's load or defaults, the two
// options and the language, and the draws. A finished draw is signalled, so
// that what shows the counts can follow them.
class Registre : public QObject {
    Q_OBJECT

    EnregistrementConfig m_config;

public:
    explicit Registre(QObject* parent = nullptr);

    const EnregistrementConfig& Config;

    // The settings of a first run, counts at 0.
    void prendreDefauts();
    // The record as a settings file gave it, whole or up to a value that did
    // not load.
    void poser(const EnregistrementConfig& config);

    void changerLangue(const QString& langue);
    void changerStatsAtStart(bool oui);
    void changerUpdateAtStart(bool oui);

    // A draw counted in the total, before its numbers show.
    void compterTirage();
    // The same draw's matches, once shown: its count by matches when there
    // are any. The draw is then complete, and signalled.
    void compterCorrespondances(int correspondances);

signals:
    void comptesChanges();
};
