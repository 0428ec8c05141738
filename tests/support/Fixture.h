#pragma once

#include <QString>
#include <QTemporaryDir>

// A program folder and a settings folder of the test's own: the shipped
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
    // Puts Config on the defaults and FichierLangue on the language.
    void langue(const QString& nom = QStringLiteral("Francais")) const;

    static QString dossierSource();  // the repository root

private:
    QTemporaryDir m_programme;
    QTemporaryDir m_reglages;
    QByteArray m_xdgAvant;
};
