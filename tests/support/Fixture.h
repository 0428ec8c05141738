#pragma once

#include "base/DossierProgramme.h"
#include "files/Profil.h"
#include "game/Config.h"
#include "game/SessionConfig.h"
#include "windows/Contexte.h"
#include "net/Telecharger.h"
#include "report/RapportErreur.h"
#include "tests/support/PlateformeTest.h"

#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>

class QProcess;

// A program folder and a settings folder of the test's own (on Windows, the
// application-data folder of a throw-away Wine prefix, emptied of ours), the
// shipped language files copied in, and the context the program's windows
// are given: a scripted platform, a record at its zero values, no language
// file yet, the settings file's session not started, and a network with
// short time-outs. The error report is
// installed for the guards while the fixture lives.
class Fixture {
public:
    // The network's time-outs in tests: a silent server fails in a moment.
    static constexpr DelaisTelechargement DelaisCourts { std::chrono::milliseconds(400), std::chrono::seconds(3) };

    // `autre` replaces the fixture's own scripted platform.
    explicit Fixture(DelaisTelechargement delais = DelaisCourts, Plateforme* autre = nullptr);
    ~Fixture();
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    QString programme(const QString& nom = {}) const;  // a path in the program folder
    QString reglages() const;                         // the settings (XDG) folder
    // Writes bytes to a file of the program folder, making its folders.
    void ecrire(const QString& nom, const QByteArray& contenu) const;
    // The settings file at CheminConfig: written whole, its folder made; read
    // whole, empty when missing.
    void ecrireReglages(const QByteArray& contenu) const;
    QByteArray lireReglages() const;
    // Puts the record on the defaults and the language file on the language.
    void langue(const QString& nom = QStringLiteral("Francais"));
    // Changes the record as a settings file could have set it.
    void modifierConfig(const std::function<void(EnregistrementConfig&)>& changement);

    // A text of the language file in use as the file holds it, read apart
    // from the program's own reader: what a test expects to see.
    QString texte(const QString& section, const QString& cle) const;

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

public:
    PlateformeTest plateforme;
    Registre registre;
    SessionConfig session;
    FichierLangue fichierLangue;
    const DossierProgramme dossier;
    // Called with the size of every chunk a download writes.
    std::function<void(qsizetype)> morceaux;
    Reseau reseau;
    Contexte contexte;
    RapportErreur rapport;
};
