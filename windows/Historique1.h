#pragma once

#include "historique/Epoques.h"
#include "historique/Hasard.h"
#include "historique/Historique.h"
#include "historique/Retro.h"
#include "lottery/Format.h"
#include "windows/Contexte.h"

#include <QLocale>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class ImageVies;
class Tableau;

// A format's real draws: a history (built in, kept by an update, or a file
// the player opens) and a range of it, the player's line played on every
// draw of the range beside random players, the draws tested for chance and
// a hot or cold strategy played out of sample. The long work runs off the
// window's thread; a run cancelled shows nothing.
class Historique1 : public QWidget {
    Q_OBJECT

public:
    Historique1(Contexte& contexte, const Format& format, QWidget* parent = nullptr);
    ~Historique1() override;

    // Whether format `id` has a history the window can open by itself.
    static bool disponible(const Contexte& contexte, const QString& id);

    void Form_Load();
    void Command1_Click();  // play
    void Command2_Click();  // cancel
    void Command5_Click();  // update the copy kept from the operator's address
    // The back-test's files; false when there is none or the file cannot
    // be written: the net chart as PNG, the tiers as CSV, both with the
    // summary as a one-page PDF.
    bool enregistrerPng(const QString& chemin) const;
    bool enregistrerCsv(const QString& chemin) const;
    bool enregistrerPdf(const QString& chemin) const;
    // Where an update downloads from: the operator's address unless set (tests).
    void fixerAdresse(const QString& adresse) { m_adresse = adresse; }
    // Reads the history at `chemin` as the one shown; false when it is
    // refused (the box says why).
    bool ouvrir(const QString& chemin);
    bool enCours() const { return m_timer.isActive(); }
    // The random players each result is ranked among (tests use fewer).
    void fixerJoueurs(int joueurs) { m_joueurs = joueurs; }
    void fixerGraine(std::uint64_t graine) { m_graine = graine; m_graineFixee = true; }
    const Format& format() const { return m_format; }
    const Historique::Histoire& histoire() const { return m_histoire; }
    // The last run's results, empty until a run ends whole.
    const std::optional<Retro::Resultat>& retro() const { return m_retro; }
    const std::optional<Hasard::Resultat>& hasard() const { return m_hasard; }
    const std::optional<Retro::ResultatStrategie>& strategie() const { return m_strategie; }

protected:
    void closeEvent(QCloseEvent* evenement) override;

private:
    struct Travail;

    QString texte(const char* cle) const;
    QLocale locale() const;
    void Combo1_Click(int index);
    void Command4_Click();  // open a file
    // The sources offered: built in, kept, and the file opened, if any.
    void remplirSources();
    void montrerHistoire();
    // The run set in the window, checked with its boxes; false when refused.
    bool lireDemande(Retro::Demande& demande, QDate& du, QDate& au);
    void refuser(const QString& message, QWidget* controle);
    void suivre();
    void finirTravail();
    void montrerResultats();
    void montrerImages();
    // The summary under the tiers, a line each.
    QStringList resume() const;
    void enregistrer(const char* extension, bool (Historique1::*ecrire)(const QString&) const);
    QString dossierReglages() const;
    void vider();

    Contexte& m_contexte;
    Format m_format;
    // The eras of the format, or why they cannot be used.
    QList<Epoques::Epoque> m_epoques;
    QString m_refusEpoques;
    QString m_fichier;  // the file the player opened
    QString m_chemin;   // the history shown
    QString m_adresse;
    Historique::Histoire m_histoire;
    int m_joueurs = Retro::JoueursParDefaut;
    std::uint64_t m_graine = 0;
    bool m_graineFixee = false;

    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command4 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QDateEdit* Date1 = nullptr;
    QLabel* Label4 = nullptr;
    QDateEdit* Date2 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label7 = nullptr;
    QComboBox* Combo2 = nullptr;
    QLabel* Label8 = nullptr;
    QSpinBox* Spin1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label9 = nullptr;
    QTabWidget* Tab1 = nullptr;
    Tableau* Grid1 = nullptr;
    QPlainTextEdit* Text4 = nullptr;
    ImageVies* Picture1 = nullptr;
    QPlainTextEdit* Text3 = nullptr;
    ImageVies* Picture2 = nullptr;
    ImageVies* Picture3 = nullptr;
    QPlainTextEdit* Text5 = nullptr;
    QLabel* Label12 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command3 = nullptr;

    std::unique_ptr<Travail> m_travail;
    QTimer m_timer;
    std::optional<Retro::Resultat> m_retro;
    std::optional<Hasard::Resultat> m_hasard;
    std::optional<Retro::ResultatStrategie> m_strategie;
    Retro::Strategie m_strategieJouee;
    QString m_etat;
};
