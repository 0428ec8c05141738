#pragma once

#include "files/Profil.h"
#include "tests/support/Dossiers.h"
#include "tests/support/Signalements.h"

// The folders of Dossiers and the language file in use (none until
// langue()), for the suites of the files and the layers above them that
// stop short of the error report: the guards' reports are recorded, not
// shown.
class FixtureFichiers : public Dossiers {
public:
    // Puts the language file on the language.
    void langue(const QString& nom = QStringLiteral("Francais")) { fichierLangue.deriver(dossier, nom); }
    // A text of the language file in use as the file holds it.
    QString texte(const QString& section, const QString& cle) const { return texteDe(fichierLangue.chemin(), section, cle); }
    // Whether no guard has reported anything.
    bool sansSignalement() const { return signalements.liste.isEmpty(); }

    FichierLangue fichierLangue;
    Signalements signalements;
};
