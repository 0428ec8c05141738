#pragma once

#include "lottery/Format.h"
#include "windows/Contexte.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// What a line of a format is worth tonight: the jackpot, its cash value,
// the tax where the ticket is bought and the lines sold, as the player
// types them, and the figures they give, refreshed at each key. A figure
// that does not read, or passes the jackpot's cap, is named in red and the
// figures fall back on the format's.
class ValeurBillet : public QWidget {
    Q_OBJECT

public:
    explicit ValeurBillet(Contexte& contexte, QWidget* parent = nullptr);

    void choisirFormat(const Format& format);
    void choisirOption(bool option);
    // The jackpot typed, when it reads and is within the cap.
    std::optional<qint64> jackpot() const;
    // A jackpot as typed for `format`: none when empty, not an amount, or past the cap.
    static std::optional<qint64> lireJackpot(const Format& format, const QString& texte);
    void fixerJackpot(const QString& texte);
    // Every text, in the language file in use.
    void Form_Load();

signals:
    void jackpotChange();

private:
    QString texte(const char* cle) const;
    void actualiser();

    Contexte& m_contexte;
    Format m_format;
    bool m_option = false;
    QLabel* m_etiquetteJackpot = nullptr;
    QLineEdit* m_jackpot = nullptr;
    QLabel* m_etiquetteComptant = nullptr;
    QLineEdit* m_comptant = nullptr;
    QLabel* m_etiquetteImpot = nullptr;
    QComboBox* m_impot = nullptr;
    QLineEdit* m_taux = nullptr;
    QLabel* m_etiquetteVentes = nullptr;
    QLineEdit* m_ventes = nullptr;
    QLabel* m_erreur = nullptr;
    QTableWidget* m_figures = nullptr;
    QLabel* m_notes = nullptr;
};
