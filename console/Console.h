#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QTextStream;

// The console program, from its command line to its exit status: the
// formats found, a format's odds, or a run on every core.
namespace Console {

// A command line or a format file refused: the status the program ends with.
inline constexpr int StatutRefus = 2;

// What the program meets outside itself, passed in.
struct Environnement {
    QString dossierProgramme;  // with "Formats/" and "Langues/"
    QString dossierReglages;   // the player's settings file's folder, with their "Formats/"
    QTextStream& sortie;
    QTextStream& erreurs;
    // Whether the standard error is a terminal: a run's progress shows there
    // only then.
    bool terminal = false;
    // The system's locale: its language is the one spoken without "--lang";
    // numbers follow the language spoken.
    QLocale locale;
    // How long a run goes before its progress shows, in milliseconds.
    int delaiProgression = 1000;
};

// Whether the command line asks for a picture: the program must then run
// as a QGuiApplication.
bool dessine(const QStringList& arguments);

// Runs the command line `arguments` (the program's name left out) and
// returns the exit status: 0, or StatutRefus with a message on the standard
// error.
int executer(const QStringList& arguments, Environnement& environnement);

} // namespace Console
