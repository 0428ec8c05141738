#pragma once

#include "engine/Comparaison.h"
#include "engine/Vies.h"
#include "windows/Contexte.h"

#include <QList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class ImageVies;
class Tableau;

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
    // Sets a played habit's figures in its column once every habit is
    // played: Comparaison::colonne unless another is handed here (a test's,
    // that fails).
    using Colonne = std::function<Comparaison::Colonne(const Vies::Habitude&, const Vies::Resultat&)>;
    void fixerColonne(Colonne colonne) { m_colonne = std::move(colonne); }

protected:
    void closeEvent(QCloseEvent* evenement) override;

private:
    QString texte(const char* cle) const;
    // A text of the comparison's own section.
    QString propre(const char* cle) const;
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
    Tableau* Grid1 = nullptr;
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
    Colonne m_colonne;
    std::unique_ptr<Vies::Execution> m_execution;
    QTimer m_timer;
};
