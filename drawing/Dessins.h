#pragma once

#include "engine/Vies.h"

#include <QImage>
#include <QRect>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

// Pictures of the lifetimes of a habit, drawn with QPainter onto an image
// or a PDF page, so that they build wherever Qt's painting does. Their words
// come from the caller, in the player's language. Drawing text needs a
// QGuiApplication.
namespace Dessins {

// The symmetric-log scale: sign(x) x log10(1 + |x| / unite), close to linear
// within `unite` of zero and logarithmic past it; and its inverse.
double symlog(double x, double unite);
double symlogInverse(double y, double unite);

// The lifetimes' nets in classes of equal width on the symmetric-log scale,
// from the lowest to the highest net.
struct Histogramme {
    double unite = 1;
    double bas = 0, haut = 0;  // on the scale
    std::vector<std::uint64_t> comptes;

    // The scale's value where class `i` starts (i = classes: where the last ends).
    double borne(std::size_t i) const { return bas + (haut - bas) * double(i) / double(comptes.size()); }
};
// `nets` sorted; `unite` above zero.
Histogramme histogramme(const std::vector<qint64>& nets, double unite, std::size_t classes);

struct Textes {
    QString titre;
    QString axeNet;    // under the classes
    QString axeVies;   // beside the bars' heights
    QString attendu;   // the mark of the expected net
    QString annees;    // under the paths' years
    std::function<QString(qint64)> argent;
};

// The histogram of the nets: the scale's linear part spans what a lifetime
// spends, so that the crowd of lifetimes that lost nearly all of it and the
// rare large wins both show; bar heights on a log scale of the counts, so
// that one lifetime shows beside thousands. Marks at zero and at the
// expected net.
QImage histogrammeNets(const Vies::Resultat& resultat, const Textes& textes, QSize taille = QSize(1000, 600));

// The first lifetimes' bankroll paths: the net after each draw against the
// years, on the same symmetric-log scale, with the expected path (a straight
// line from zero to the expected net) and zero marked.
QImage cheminsVies(const Vies::Resultat& resultat, const Textes& textes, QSize taille = QSize(1000, 600));

// The one-page summary of a habit, its text as text.
struct Resume {
    QString titre;
    QStringList lignes;                  // under the title
    QList<QStringList> chiffres;         // label, value
    QList<QStringList> paliers;          // a header row, then a row per tier
    QStringList notes;                   // at the foot
};
// Paints `resume` and `images` below it, side by side, into `page`.
void peindreResume(QPainter& p, const QRect& page, const Resume& resume, const QList<QImage>& images);
// Writes `resume` and `images` below it, side by side, as a one-page A4 PDF,
// whole or not at all; false when the file cannot be written, with the
// reason in `erreur` when given.
bool ecrirePdf(const QString& chemin, const Resume& resume, const QList<QImage>& images, QString* erreur = nullptr);
// Writes `image` as PNG, whole or not at all, as ecrirePdf does.
bool ecrirePng(const QString& chemin, const QImage& image, QString* erreur = nullptr);

} // namespace Dessins
