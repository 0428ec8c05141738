#pragma once

#include "game/Tirage.h"
#include "platform/Plateforme.h"
#include "windows/Contexte.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class Apropos2;
class Langueform;
class Registre;
class Regles1;
class Simulation1;
class Stat;

// The main window: seven picks, the draw button, seven drawn numbers, and the
// menus. It lives for the whole run; its start-up and shut-down sequences
// carry the program's life cycle.
class Main : public QMainWindow {
    Q_OBJECT

public:
    explicit Main(Contexte& contexte, QWidget* parent = nullptr);
    ~Main() override;

    // The start-up sequence: the settings file's session starts, then what
    // the player sees: the statistics when asked for, the language texts.
    // Runs once, before the window is first shown; the update check, when
    // on, follows once it is shown.
    void Form_Initialize();
    // The start-up update check and its question, run with the window up:
    // on Yes, writes what changed, starts the updater and ends the program.
    void etapeMiseAJour();
    // Puts the current language's texts on the window and its menus.
    void AppLangue();
    // The draw.
    void Command1_Click();

    // The secondary windows, shown modeless and brought to the front when
    // already loaded.
    void afficherStat();
    void afficherLangueform();
    void afficherRegles();
    void afficherApropos();
    void afficherSimulation();

protected:
    // The shut-down sequence: unloads every other window, then the settings
    // file's session writes.
    void closeEvent(QCloseEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    // Text1(0) .. Text1(6) are the picks, Text1(7) .. Text1(13) the drawn numbers.
    QLineEdit* Text1(int index) const { return m_text1.at(index); }
    // The picks as typed.
    QStringList choix() const;
    // A text of the window's section of the language file in use.
    QString texte(const QString& cle) const;
    void boite(const QString& cleTexte, const QString& cleTitre, Plateforme::Icone icone);
    // Where a newer version comes from when there is no updater to start:
    // the product's web page opens, or a box tells that the package manager
    // brings it.
    void montrerMiseAJour(Plateforme::MiseAJour mode);
    void basculer(QAction* element, bool coche, const char* cleQuestion, void (Registre::*changer)(bool));

    void construireMenus();

    void Quitter_Click();
    void Langue2_Click();
    void OptUpdate_Click(bool coche);
    void Statistique_Click();
    void Affichestat_Click(bool coche);
    void Maj_Click();
    void mnu_don_Click();
    void Regles_Click();
    void Apropos_Click();
    void mnu_simulation_Click();

    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;
    QMenu* Fichiers = nullptr;
    QMenu* Options = nullptr;
    QMenu* Aide = nullptr;
    QAction* Quitter = nullptr;
    QAction* Langue2 = nullptr;
    QAction* OptUpdate = nullptr;
    QAction* Ligne2 = nullptr;
    QAction* Statistique = nullptr;
    QAction* Affichestat = nullptr;
    QAction* mnu_simulation = nullptr;
    QAction* Maj = nullptr;
    QAction* lignes = nullptr;
    QAction* mnu_don = nullptr;
    QAction* Ligne3 = nullptr;
    QAction* Regles = nullptr;
    QAction* ligne = nullptr;
    QAction* Apropos = nullptr;

    Contexte& m_contexte;
    QList<QLineEdit*> m_text1;
    Tirage::Generateur m_generateur;
    QPointer<Stat> m_stat;
    QPointer<Langueform> m_langueform;
    QPointer<Regles1> m_regles;
    QPointer<Apropos2> m_apropos;
    QPointer<Simulation1> m_simulation;
    bool m_ferme = false;
    bool m_majEnAttente = false;
};
