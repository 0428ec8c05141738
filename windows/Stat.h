#pragma once

#include "game/Contexte.h"

#include <QLocale>
#include <QString>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Statistiques {

// A count's share of the total in percent: count x 100 / total in double,
// rounded to 2 decimals with a half going to the even digit, written as the
// shortest decimal text with the locale's decimal separator and no group
// separator ("66,67", "0,12", "100"). The total must not be 0.
QString textePourcent(double compte, double total, const QLocale& locale = QLocale());

// The share in percent of the draws that match `correspondances` of seven
// picks when seven of 49 numbers are drawn: C(7,k) C(42,7-k) / C(49,7).
double partTheorique(int correspondances);

// A share in percent with four significant digits in fixed notation, so that
// even a one-in-86-million chance reads as a figure and not as 0.
QString textePart(double pourcent, const QLocale& locale = QLocale());

} // namespace Statistiques

// The statistics window: the count of draws by number of matches, the total,
// and each count's share in percent, all derived from the record's Config,
// refreshed after every draw.
class Stat : public QWidget {
    Q_OBJECT

public:
    explicit Stat(Contexte& contexte, QWidget* parent = nullptr);

    // The load handler and the public refresh: recomputes every figure from
    // Config. Never shows or hides the window.
    void Form_Load();

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    void Command1_Click();
    QString texte(const QString& section, const QString& cle) const;
    // Accessible names of the count and percent boxes, from the texts in force.
    void nommerBoites();

    // Design names run from 1: Label(1) is "Label1", Text(18) is "Text18".
    QLabel* Label(int n) const { return m_labels[n - 1]; }
    QLineEdit* Text(int n) const { return m_texts[n - 1]; }

    Contexte& m_contexte;
    QPushButton* Command1 = nullptr;
    std::array<QLabel*, 10> m_labels {};
    std::array<QLineEdit*, 18> m_texts {};
};
