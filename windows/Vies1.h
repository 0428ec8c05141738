#pragma once

#include "engine/Vies.h"
#include "windows/Comparaison1.h"
#include "windows/Contexte.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <future>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class ImageVies;
class Tableau;

// Many lifetimes of the habit set in the simulation window, played in the
// background: what a lifetime costs, the spread of the net results, each
// tier's share and waits, the histogram and sample paths; saved as PNG,
// CSV and PDF.
class Vies1 : public QWidget {
    Q_OBJECT

public:
    Vies1(Contexte& contexte, Vies::Habitude habitude, QList<Format> formats, QWidget* parent = nullptr);
    ~Vies1() override;

    void Form_Load();
    void Command1_Click();  // play
    void Command2_Click();  // cancel
    void Command3_Click();  // compare
    void fixerGraine(std::uint64_t graine) { m_graine = graine; m_graineFixee = true; }
    void fixerVies(std::uint64_t vies);
    // The draws the simulation window asked for, when more than the
    // lifetimes here play: the view says so.
    void indiquerPlafond(std::uint64_t tiragesDemandes);
    bool enCours() const { return m_timer.isActive(); }
    const Vies::Resultat& resultat() const { return m_resultat; }
    const Vies::Habitude& habitude() const { return m_habitude; }
    // Gathers the statistics of a finished run, off the window's thread:
    // the run's own unless another is handed here (a test's, that fails).
    using Recolte = std::function<Vies::Resultat(const Vies::Execution&)>;
    void fixerRecolte(Recolte recolte) { m_recolte = std::move(recolte); }
    Comparaison1* comparaison() const { return m_comparaison; }
    ImageVies* histogramme() const { return Picture1; }
    ImageVies* chemins() const { return Picture2; }
    // False when nothing was played or the file cannot be written.
    bool enregistrerPng(const QString& chemin) const;
    bool enregistrerCsv(const QString& chemin) const;
    bool enregistrerPdf(const QString& chemin) const;

protected:
    void closeEvent(QCloseEvent* evenement) override;

private:
    QString texte(const char* cle) const;
    // The window's habit with the add-on, the share and the wheel set here;
    // false, with a box, when they cannot be played.
    bool lireHabitude(Vies::Habitude& habitude);
    // The last run's lifetimes, share and wheel, put back when the window
    // opens; kept at each run.
    void restaurer();
    void retenir();
    void refuser(const QString& message, QWidget* controle);
    void suivre();
    // Ends the run shown, whatever its state: the controls back as before it.
    void finirExecution();
    void montrerResultat();
    // Saves through `ecrire` to a file of `extension` the player picks.
    void enregistrer(const char* extension, bool (Vies1::*ecrire)(const QString&) const);

    Contexte& m_contexte;
    Vies::Habitude m_base;
    // The habit of the lifetimes shown.
    Vies::Habitude m_habitude;
    // The habit and seed of the lifetimes shown, kept while another run
    // plays: a run that fails leaves them shown.
    Vies::Habitude m_habitudeMontree;
    std::uint64_t m_graineMontree = 0;
    QList<Format> m_formats;
    QLabel* Label1 = nullptr;
    // Says that the lifetimes play fewer draws than asked; made when they do.
    QLabel* Label6 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label3 = nullptr;
    Tableau* Grid1 = nullptr;
    Tableau* Grid2 = nullptr;
    ImageVies* Picture1 = nullptr;
    ImageVies* Picture2 = nullptr;
    QPointer<Comparaison1> m_comparaison;

    Recolte m_recolte;
    std::unique_ptr<Vies::Execution> m_execution;
    // The statistics of a finished run, built off the window's thread; after
    // the run, which it reads.
    std::future<Vies::Resultat> m_calcul;
    Vies::Resultat m_resultat;
    QTimer m_timer;
    std::uint64_t m_graine = 0;
    bool m_graineFixee = false;
    std::uint64_t m_tiragesDemandes = 0;
};
