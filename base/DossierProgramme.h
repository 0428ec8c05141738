#pragma once

#include <QString>

// The folder that holds the program file, with its data files beside it:
// the language files, Update.cfg, Rapport.cfg, the downloads.
class DossierProgramme {
public:
    // The folder of the running program file.
    DossierProgramme();
    // Another folder, for tests.
    explicit DossierProgramme(QString dossier);

    // Without a trailing separator.
    const QString& dossier() const { return m_dossier; }
    // A path inside the folder.
    QString chemin(const QString& nom) const;
    // The language file of `langue`: "Langues/" + langue + ".lng".
    QString fichierLangue(const QString& langue) const;

private:
    QString m_dossier;
};
