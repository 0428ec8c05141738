#pragma once

#include "lottery/Format.h"
#include "windows/Contexte.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;
class QTextBrowser;
class ValeurBillet;

// A format's prize table: each tier's odds and prize, the price of a play,
// the date its rules hold from, its sources and the values that are only
// estimates; beside them, what a line is worth tonight. Opened from the
// simulation window.
class TableGains : public QWidget {
    Q_OBJECT

public:
    TableGains(Contexte& contexte, const Format& format, QWidget* parent = nullptr);

    void Form_Load();
    const Format& format() const { return m_format; }
    ValeurBillet* valeur() const { return m_valeur; }

    // What tier `palier` pays, as the player reads it; estimates flagged, in
    // words or, `court`, by a star.
    static QString texteLot(const Format& format, int palier, const FichierLangue& langue, bool court = false);

private:
    QString texte(const char* cle) const;

    Contexte& m_contexte;
    Format m_format;
    QLabel* Label1 = nullptr;
    QTableWidget* Grid1 = nullptr;
    ValeurBillet* m_valeur = nullptr;
    QTextBrowser* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
};
