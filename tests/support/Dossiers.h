#pragma once

#include "base/DossierProgramme.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class QProcess;

// A program folder and a settings folder of the test's own (on Windows, the
// application-data folder of a throw-away Wine prefix, emptied of ours),
// with the shipped language and configuration files copied in.
class Dossiers {
public:
    Dossiers();
    ~Dossiers();
    Dossiers(const Dossiers&) = delete;
    Dossiers& operator=(const Dossiers&) = delete;

    QString programme(const QString& nom = {}) const;  // a path in the program folder
    QString reglages() const;                         // the settings (XDG) folder
    // The settings file's path as the program should find it.
    QString cheminReglages() const;
    // Writes bytes to a file of the program folder, making its folders.
    void ecrire(const QString& nom, const QByteArray& contenu) const;
    // The settings file: written whole, its folder made; read whole, empty
    // when missing.
    void ecrireReglages(const QByteArray& contenu) const;
    QByteArray lireReglages() const;

    static QString dossierSource();  // the repository root
    // A file's bytes; empty when it cannot be read.
    static QByteArray lire(const QString& chemin);

    // A text of a language file as the file holds it, read apart from the
    // program's own reader: what a test expects to see. Empty for no file.
    static QString texteDe(const QString& fichier, const QString& section, const QString& cle);

    // Has `shell`, another process, hold the file open until it is killed:
    // for reading with "3<", for writing with "3>>". True once it is open.
    // On Windows a small program of the tests holds it, in the same modes.
    static bool tenirOuvert(QProcess& shell, const QString& chemin, const QString& redirection = QStringLiteral("3<"));

private:
    QTemporaryDir m_programme;
    QTemporaryDir m_reglages;
    QByteArray m_xdgAvant;
#ifdef Q_OS_WIN
    QString m_donnees;
#endif

public:
    const DossierProgramme dossier;
};
