#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Pictures of real draws, drawn with QPainter onto an image: the player's
// net year by year beside the net the exact law expects, and each number's
// count beside its expected count and the band that every number keeps
// within together, short of a real bias. Plain figures in, words from the
// caller. Drawing text needs a QGuiApplication.
namespace Courbes {

struct Textes {
    QString titre;
    QString axeX;
    QString axeY;
    QString observe;  // the legend of what happened
    QString attendu;  // of what the law expects
    std::function<QString(double)> valeur;  // a mark of the vertical axis
};

// Two lines over `etiquettes` (one point each): `observe` and `attendu`,
// with zero marked.
QImage nets(const QStringList& etiquettes, const std::vector<double>& observe, const std::vector<double>& attendu,
    const Textes& textes, QSize taille = QSize(900, 500));

// A bar per number (comptes[0] for number 1), the expected count as a line
// and the band from `bas` to `haut` shaded; a bar past the band stands out.
QImage frequences(const std::vector<int>& comptes, double attendu, double bas, double haut, const Textes& textes,
    QSize taille = QSize(900, 500));

} // namespace Courbes
