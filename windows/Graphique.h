#pragma once

#include <QString>
#include <QWidget>

#include <QList>

// The observed shares against the exact ones, per number of matches or per
// tier, as bars over a logarithmic scale in percent.
class Graphique : public QWidget {
    Q_OBJECT

public:
    explicit Graphique(QWidget* parent = nullptr);
    // One pair of bars, shares in percent; an observed share of 0 draws no bar.
    struct Barre {
        QString etiquette;
        double theorique = 0;
        double observee = 0;
    };
    // Without observed shares, the exact bars alone.
    void montrer(const QList<Barre>& barres, bool observees, const QString& legendeObservee, const QString& legendeTheorique);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    QList<Barre> m_barres;
    bool m_aObservees = false;
    QString m_legendeObservee;
    QString m_legendeTheorique;
};
