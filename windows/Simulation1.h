#pragma once

#include "game/Simulation.h"
#include "windows/Contexte.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class Graphique;

// The simulation window: the main window's seven picks played a chosen
// number of times on every core, with the counts by number of matches set
// beside the hypergeometric law. Its draws are not the player's: they go
// into no statistics and no settings file.
class Simulation1 : public QWidget {
    Q_OBJECT

public:
    // `picks` gives the main window's seven entries when a run starts.
    Simulation1(Contexte& contexte, std::function<QStringList()> picks, QWidget* parent = nullptr);
    ~Simulation1() override;

    void Form_Load();
    void Command1_Click();  // start
    void Command2_Click();  // cancel
    // The run's seed, taken from the game's seed source unless set (tests).
    void fixerGraine(std::uint64_t graine) { m_graine = graine; m_graineFixee = true; }
    bool enCours() const { return m_timer.isActive(); }
    const Simulation::Resultat& resultat() const { return m_resultat; }

protected:
    void closeEvent(QCloseEvent* evenement) override;

private:
    QString texte(const char* cle) const;
    // A text of the language file with its figures put in; a missing text stays empty.
    template <class... Figures>
    QString remplir(const char* cle, const Figures&... figures) const
    {
        const QString modele = texte(cle);
        return modele.isEmpty() ? modele : modele.arg(figures...);
    }

    void Combo1_Click(int index);
    void suivre();
    void terminer();
    void montrerResultat();
    void ecrireEtat(const QString& etat);

    Contexte& m_contexte;
    std::function<QStringList()> m_picks;
    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label2 = nullptr;
    QTableWidget* Grid1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    Graphique* Picture1 = nullptr;

    std::unique_ptr<Simulation::Moteur> m_moteur;
    Simulation::Resultat m_resultat;
    QTimer m_timer;
    QElapsedTimer m_chrono;
    std::uint64_t m_graine = 0;
    bool m_graineFixee = false;
    bool m_annule = false;
};
