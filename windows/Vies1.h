#pragma once

#include "engine/Comparaison.h"
#include "engine/Vies.h"
#include "windows/Contexte.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <future>
#include <map>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;
class ImageVies;
class Comparaison1;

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
    QTableWidget* Grid1 = nullptr;
    QTableWidget* Grid2 = nullptr;
    ImageVies* Picture1 = nullptr;
    ImageVies* Picture2 = nullptr;
    QPointer<Comparaison1> m_comparaison;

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

// Up to four habits on the same money a year side by side: the base and
// the variants the player ticks, each with its figures and a small
// histogram, and what changes between them and what does not.
class Comparaison1 : public QWidget {
    Q_OBJECT

public:
    Comparaison1(Contexte& contexte, const Vies::Habitude& base, const QList<Format>& formats, std::uint64_t vies,
        std::uint64_t graine, QWidget* parent = nullptr);
    ~Comparaison1() override;

    void Form_Load();
    void Command1_Click();  // play the ticked habits
    void Command3_Click();  // cancel
    bool enCours() const { return m_timer.isActive(); }
    const std::vector<Comparaison::Proposition>& propositions() const { return m_propositions; }
    // Ticks the propositions of these indices (the base stays ticked).
    void cocher(const std::vector<std::size_t>& indices);
    const std::vector<Comparaison::Colonne>& colonnes() const { return m_colonnes; }
    // The propositions played in the columns, in their order.
    const std::vector<std::size_t>& comparees() const { return m_comparees; }
    // The ticked propositions that could not be played: the failure's number.
    const std::map<std::size_t, int>& refusees() const { return m_refus; }
    const std::vector<Comparaison::Constat>& constats() const { return m_constats; }
    QString constatsTexte() const;

protected:
    void closeEvent(QCloseEvent* evenement) override;

private:
    QString texte(const char* cle) const;
    QString nom(const Comparaison::Proposition& p) const;
    // The list's row of proposition `i`: its name, and why it cannot be
    // played when it could not.
    QString ligne(std::size_t i) const;
    void suivre();
    void avancer();
    // Marks proposition m_jouees[m_etape] as not played, for `echec`.
    void refuserEtape(const std::exception& echec);
    // The run over or stopped: the controls back for another.
    void finirSerie();
    void montrer();

    Contexte& m_contexte;
    std::vector<Comparaison::Proposition> m_propositions;
    std::uint64_t m_vies;
    std::uint64_t m_graine;
    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTableWidget* Grid1 = nullptr;
    std::vector<ImageVies*> m_images;
    QLabel* Label2 = nullptr;

    // The ticked propositions, the one being played among them, and those
    // played to their end, whose results and columns these are.
    std::vector<std::size_t> m_jouees;
    std::size_t m_etape = 0;
    std::vector<std::size_t> m_comparees;
    std::map<std::size_t, int> m_refus;
    std::vector<Vies::Resultat> m_resultats;
    std::vector<Comparaison::Colonne> m_colonnes;
    std::vector<Comparaison::Constat> m_constats;
    std::unique_ptr<Vies::Execution> m_execution;
    QTimer m_timer;
};
