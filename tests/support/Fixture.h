#pragma once

#include "files/Profil.h"
#include "files/Souvenirs.h"
#include "game/Config.h"
#include "game/SessionConfig.h"
#include "net/Telecharger.h"
#include "report/RapportErreur.h"
#include "tests/support/Dossiers.h"
#include "tests/support/PlateformeTest.h"
#include "windows/Contexte.h"

#include <chrono>
#include <functional>

// The folders of Dossiers and the context the program's windows are given:
// a scripted platform, a record at its zero values, the settings file's
// session not started, no language file yet, and a network with short
// time-outs. The error report is installed for the guards while the
// fixture lives.
class Fixture : public Dossiers {
public:
    // The network's time-outs in tests: a silent server fails in a moment.
    static constexpr DelaisTelechargement DelaisCourts { std::chrono::milliseconds(400), std::chrono::seconds(3) };

    // `autre` replaces the fixture's own scripted platform.
    explicit Fixture(DelaisTelechargement delais = DelaisCourts, Plateforme* autre = nullptr);

    // Puts the record on the defaults and the language file on the language.
    void langue(const QString& nom = QStringLiteral("Francais"));
    // Changes the record as a settings file could have set it.
    void modifierConfig(const std::function<void(EnregistrementConfig&)>& changement);

    // A text of the language file in use as the file holds it, read apart
    // from the program's own reader: what a test expects to see.
    QString texte(const QString& section, const QString& cle) const;

    PlateformeTest plateforme;
    Registre registre;
    SessionConfig session;
    FichierLangue fichierLangue;
    // Called with the size of every chunk a download writes.
    std::function<void(qsizetype)> morceaux;
    Reseau reseau;
    // What the windows remember, in the test's settings folder.
    Souvenirs souvenirs;
    Contexte contexte;
    RapportErreur rapport;
};
