#pragma once

#include <QString>
#include <QTemporaryDir>

class QProcess;

// A program folder and a settings folder of the test's own (on Windows, the
// application-data folder of a throw-away Wine prefix, emptied of ours): the shipped
// language files copied in, Config and FichierLangue back to their state at
// program start. Restores the real program folder when it ends.
class Fixture {
public:
    Fixture();
    ~Fixture();

    QString programme(const QString& nom = {}) const;  // a path in the program folder
    QString reglages() const;                         // the settings (XDG) folder
    // Writes bytes to a file of the program folder, making its folders.
    void ecrire(const QString& nom, const QByteArray& contenu) const;
    // The settings file at CheminConfig: written whole, its folder made; read
    // whole, empty when missing.
    void ecrireReglages(const QByteArray& contenu) const;
    QByteArray lireReglages() const;
    // Puts Config on the defaults and FichierLangue on the language.
    void langue(const QString& nom = QStringLiteral("Francais")) const;

    static QString dossierSource();  // the repository root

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
};
