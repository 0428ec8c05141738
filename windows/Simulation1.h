#pragma once

#include "lottery/Catalogue.h"
#include "lottery/Cotes.h"
#include "engine/Moteur.h"
#include "windows/Contexte.h"
#include "windows/Presentation.h"
#include "windows/Vies1.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class Graphique;
class Tableau;
class TableGains;
class Aide1;


// The simulation window: a lottery format played a chosen number of draws
// on every core, each tier's count set beside its exact share, with the
// money staked and won. The program's own game, listed first, plays the
// main window's seven picks. Its draws are not the player's: they go into
// no statistics and no settings file.
class Simulation1 : public QWidget {
    Q_OBJECT

public:
    // `picks` gives the main window's seven entries when a run starts.
    Simulation1(Contexte& contexte, std::function<QStringList()> picks, QWidget* parent = nullptr);
    ~Simulation1() override;

    // Every text of the window, in the language file in use.
    void Form_Load();
    void Command1_Click();  // start
    void Command2_Click();  // cancel
    void Command4_Click();  // the prize table
    void Command5_Click();  // the lifetimes of the habit set
    void CommandAide_Click();  // help on the real lotteries (also F1)
    Vies1* vies() const { return m_vies; }
    // The run's seed, taken from the game's seed source unless set (tests).
    void fixerGraine(std::uint64_t graine) { m_graine = graine; m_graineFixee = true; }
    bool enCours() const { return m_timer.isActive(); }
    const Moteur::Resultat& resultat() const { return m_resultat; }
    const Format& format() const { return m_format; }
    const Catalogue& catalogue() const { return m_catalogue; }

protected:
    bool event(QEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;

private:
    // Names, in one box, the player's format files that did not load.
    void signalerRefus();
    QString texte(const char* cle) const;
    QString texteFormats(const char* cle) const;
    QString texte(const Presentation::Texte& t) const;
    // A text of the language file with its figures put in; a missing text stays empty.
    template <class... Figures>
    static QString remplir(const QString& modele, const Figures&... figures)
    {
        return modele.isEmpty() ? modele : modele.arg(figures...);
    }
    bool classique() const { return Presentation::classique(m_format); }

    void Combo1_Click(int index);
    void Combo2_Click(int index);
    void Check1_Click();
    // The run set in the window, checked with its boxes; false when refused.
    bool lireDemande(Moteur::Demande& demande, int& semaine);
    void suivreSaisie();
    void montrerChoix();
    void choisirFormat(const Format& format);
    // The last run's settings, put back when the window opens; kept at each run.
    void restaurer();
    void retenir();
    void remplirPrereglages();
    void suivre();
    void terminer();
    void montrerResultat();
    void ecrireEtat(const QString& etat);
    // The draws a week typed, else the format's.
    int parSemaine() const;
    // The count typed, in draws; 0 when it is not one.
    std::uint64_t tiragesSaisis() const;
    QString annees(std::uint64_t tirages) const;
    // Tonight's jackpot typed, when it reads and is within the cap; why not.
    std::optional<qint64> jackpotSaisi() const;
    QString erreurJackpot() const;
    QString montantTexte(qint64 mineures) const;
    // What a line is worth at the jackpot typed, under the run's figures.
    void montrerValeur();
    // A refusal box of the run's checks.
    void refuser(const QString& message, QWidget* controle);

    Contexte& m_contexte;
    std::function<QStringList()> m_picks;
    Catalogue m_catalogue;
    Format m_format;
    // What the window shows for m_format.
    Presentation::Vue m_vue;
    Cotes::Table m_cotes;
    std::array<std::uint64_t, 4> m_prereglages {};

    QLabel* Label7 = nullptr;
    QComboBox* Combo2 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* Text3 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QComboBox* Combo3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* CommandAide = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label2 = nullptr;
    Tableau* Grid1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    Graphique* Picture1 = nullptr;
    QPointer<TableGains> m_table;
    QPointer<Vies1> m_vies;
    QPointer<Aide1> m_aide;

    std::unique_ptr<Moteur::Execution> m_execution;
    Moteur::Resultat m_resultat;
    // The draws a week of the run shown.
    int m_parSemaineJoue = 2;
    std::optional<qint64> m_jackpotJoue;
    QTimer m_timer;
    QElapsedTimer m_chrono;
    std::uint64_t m_graine = 0;
    bool m_graineFixee = false;
    bool m_annule = false;
};
