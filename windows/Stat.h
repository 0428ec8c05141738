#pragma once

#include "windows/Contexte.h"

#include <QString>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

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
