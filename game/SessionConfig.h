#pragma once

#include "game/Config.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace Configuration {
class Verrou;
}

// The settings file over one run: how the start found it, whether this
// copy may write it, and every write. The main window only calls it: the
// start, each draw, the write before the updater and the write at close.
// It keeps what the file held when this copy last read or wrote it, so that
// a write adds this copy's draws to what other copies wrote meanwhile.
class SessionConfig : public QObject {
    Q_OBJECT

public:
    // How the start found the settings file, and what it then did.
    enum class Depart {
        Aucun,         // no start yet: a window made without one writes as a first run does
        Absent,        // no file: a first run, on the defaults
        Charge,        // read whole
        Tenu,          // held open by another process: the defaults, the file left alone
                       // until it is free; then the run's draws and changes go to it
        Ecarte,        // a file that the file helpers do not take as one (hidden, or the
                       // system's): the defaults, the file left alone
        PasUnFichier,  // a folder in its place: the defaults; each write fails
        Illisible,     // a value that does not load: the values before it, the file left alone
    };

    explicit SessionConfig(Registre& registre, QObject* parent = nullptr);
    ~SessionConfig() override;

    // The start: takes the file's path, and when another process holds the
    // file, waits a moment for our other copies' lock and looks again; then
    // loads the record or takes the defaults. A value that does not load
    // raises its failure once the decision is made and the lock let go.
    void demarrer();
    Depart depart() const { return m_depart; }
    // Whether this run's values may replace the file's: not after a start
    // that left the file alone.
    bool peutEcrire() const { return m_peutEcrire; }
    // Whether the file, held at the start, waits to be free before the
    // run's draws and changes are added to it.
    bool enAttente() const { return m_differe; }
    // The file's path, taken at the start (or at the first write of a run
    // that had none).
    const QString& chemin();

    // What a write would give the file now: the record, less the draw whose
    // result is still showing. That one reaches the file with its matches,
    // by a later write; a kill before then loses it whole. Once the window
    // is closing, a draw whose matches are known goes whole (the end of the
    // session may close it under the result box).
    EnregistrementConfig aEcrire() const;

    // One draw of the player's, from its count in the total to its count by
    // matches. Once it ends (also on a failure), a draw that was counted is
    // written within a second, at most one write a second, the last draw
    // always within one.
    class TirageEnCours {
    public:
        explicit TirageEnCours(SessionConfig& session);
        ~TirageEnCours();
        TirageEnCours(const TirageEnCours&) = delete;
        TirageEnCours& operator=(const TirageEnCours&) = delete;

        // Counts the draw in the total, before its numbers show. A full
        // count raises the overflow and counts nothing: this copy's, or the
        // file's with this copy's draws not yet written.
        void compter();
        // Its matches are known: the result box is about to show.
        void connaitre(int correspondances);
        // Counts its matches, once shown: the draw is complete.
        void compterCorrespondances(int correspondances);

    private:
        SessionConfig& m_session;
        bool m_compte = false;
    };

    // Writes now: what aEcrire() gives, added to the file under our copies'
    // lock, or without it when that lock can never be taken (signalled
    // once a run). A file held since the start and still held is left
    // for a later write. Raises a failure when it cannot, the file left as
    // it was.
    void ecrire();
    // Before the updater ends the program without its shut-down: writes what
    // changed since the last write, when the file may be written. Raises.
    void ecrireAvantMiseAJour();
    // The window is closing: no write is scheduled any more.
    void fermer();
    // The write at close, when the file may be written. Raises. False when
    // the file held since the start is held still, and what this run
    // changed is lost.
    bool ecrireALaFermeture();

    // How long a write waits for the other copies' lock, in milliseconds.
    void fixerDelaiVerrou(int delai) { m_delaiVerrou = delai; }

signals:
    // A write went on without our copies' lock, which can never be taken.
    void sansVerrou();

private:
    void ecrireBientot();
    // Refuses a draw that the file could no longer count.
    void verifierPlace();
    // The one place our copies' lock is taken.
    std::unique_ptr<Configuration::Verrou> verrouiller();

    Registre& m_registre;
    QString m_chemin;
    Depart m_depart = Depart::Aucun;
    bool m_peutEcrire = true;
    bool m_ferme = false;
    bool m_differe = false;
    bool m_tirageEnCours = false;
    int m_correspondances = -1;  // of the draw showing, once known
    bool m_sansVerrouSignale = false;
    // The file's count as last read, with the dates and size it had then:
    // a draw reads the file again only once another write has changed it.
    struct Vu {
        QDateTime modifie;
        QDateTime change;
        qint64 taille = -1;
        bool lu = false;
        qint16 total = 0;
    } m_vu;
    // The record as this copy last read or wrote the file: the counts above
    // it are the draws the file has not had yet.
    EnregistrementConfig m_ecrit;
    int m_delaiVerrou = 5000;
    QTimer m_minuterie;
    QElapsedTimer m_depuisEcriture;
};
