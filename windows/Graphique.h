#pragma once

#include <QString>
#include <QWidget>

#include <array>

// The observed shares against the theoretical ones, per number of matches,
// as bars over a logarithmic scale in percent.
class Graphique : public QWidget {
    Q_OBJECT

public:
    explicit Graphique(QWidget* parent = nullptr);
    // Shares in percent; an observed share of 0 draws no bar.
    void montrer(const std::array<double, 8>& observees, const QString& legendeObservee, const QString& legendeTheorique);

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    std::array<double, 8> m_observees {};
    bool m_aObservees = false;
    QString m_legendeObservee;
    QString m_legendeTheorique;
};
