#pragma once

#include <QString>

// The sections of the language files, one per window, and of the program's
// own profile files.
namespace Sections {
inline const QString Main = QStringLiteral("Vrel - Vobi - Main");
inline const QString Stats = QStringLiteral("Vrel - Vobi - Stats");
inline const QString Regles = QStringLiteral("Vrel - Vobi - Regles");
inline const QString About = QStringLiteral("Vrel - Vobi - About");
inline const QString Langue = QStringLiteral("Vrel - Vobi - Langue");
inline const QString Simulation = QStringLiteral("Vrel - Vobi - Simulation");
// Numbers, money, shares and dates as the chosen language writes them.
inline const QString Nombres = QStringLiteral("Vrel - Vobi - Nombres");
// The simulation window's formats, money and prize table.
inline const QString SimulationFormats = QStringLiteral("Vrel - Vobi - Simulation Formats");
// The lottery formats: their refusals and their figures.
inline const QString Formats = QStringLiteral("Vrel - Vobi - Formats");
// The console program.
inline const QString Console = QStringLiteral("Vrel - Vobi - Console");
inline const QString Vies = QStringLiteral("Vrel - Vobi - Vies");
// The comparison window's own texts.
inline const QString Comparaison = QStringLiteral("Vrel - Vobi - Comparaison");
// Real draws: histories, back-tests and the tests for chance.
inline const QString Historique = QStringLiteral("Vrel - Vobi - Historique");
// The help on real lotteries.
inline const QString Aide = QStringLiteral("Vrel - Vobi - Aide");
// Rapport.cfg.
inline const QString Rapport = QStringLiteral("Vrel - Vobi - Rapport");
// The settings file.
inline const QString Config = QStringLiteral("Vrel - Vobi v2.0 - Config");
inline const QString StatsConfig = QStringLiteral("Vrel - Vobi v2.0 - Stats");
}
