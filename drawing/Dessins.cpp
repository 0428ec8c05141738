/*
 * Turns simulated lifetimes into pictures and writes summary pages to disk. symlog and its inverse
 * give the money scale; histogramme sorts the nets into classes on it. Cadre is the shared white
 * page with the title, font and plot zone; each chart builds one, draws into it, calls axes and
 * then fini, which ends the painter. marquesArgent chooses money marks whose labels do not
 * overlap. peindreResume lays a summary out from the top down with a running height; ecrirePdf
 * paints it onto an A4 PDF and ecrirePng encodes an image, and both hand the actual writing to
 * Ecriture::ecrire.
 */
#include "drawing/Dessins.h"

#include "base/Ecriture.h"

#include <QFont>
#include <QBuffer>
#include <QFontMetrics>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygonF>

#include <algorithm>
#include <numeric>
#include <iterator>
#include <cmath>

double Dessins::symlog(double x, double unite)
{
    // Zero maps to 0, unite to log10(2) ≈ 0.301 and 9 × unite to 1, with the sign kept; unite must
    // be above zero.
    return std::copysign(std::log10(1 + std::abs(x) / unite), x);
}

double Dessins::symlogInverse(double y, double unite)
{
    // Undoes symlog: a scale value of 1 gives 9 × unite, and the sign is restored.
    return std::copysign(unite * (std::pow(10.0, std::abs(y)) - 1), y);
}

Dessins::Histogramme Dessins::histogramme(const std::vector<qint64>& nets, double unite, std::size_t classes)
{
    Histogramme h;
    h.unite = unite;
    // At least one class even when classes is 0, so the index size() - 1 below is valid.
    h.comptes.assign(std::max<std::size_t>(classes, 1), 0);
    if (nets.empty())
        return h;
    // The nets must be sorted, since the first and last are taken as the lowest and highest.
    h.bas = symlog(double(nets.front()), unite);
    h.haut = symlog(double(nets.back()), unite);
    if (h.haut - h.bas < 1e-9) {
        // All alike: one class in the middle.
        h.bas -= 0.5;
        // The range is widened to one unit, so the width is never zero; the shared value then
        // falls in the middle class, index 30 of 60.
        h.haut += 0.5;
    }
    const double largeur = h.haut - h.bas;
    for (qint64 n : nets) {
        // The class is the fraction of the range times the class count, floored and clamped at 0:
        // with bas 0, haut 3 and 60 classes, 1.5 goes to class 30. The highest net gives exactly
        // the class count, which the clamp on the next line puts in the last class.
        const auto i = std::size_t(std::max(0.0, std::floor((symlog(double(n), unite) - h.bas) / largeur * double(h.comptes.size()))));
        ++h.comptes[std::min(i, h.comptes.size() - 1)];
    }
    return h;
}

namespace {

const QColor Perte(196, 78, 64);
const QColor Gain(56, 142, 60);
const QColor Encre(33, 33, 33);
const QColor Grille(210, 210, 210);
const QColor Attendu(230, 140, 0);

// A picture's white page, its title drawn, its font set, and the zone left
// for the plot.
struct Cadre {
    QImage image;
    QPainter p;
    QFont police;
    // QFontMetrics needs a font to be built, so it starts from a default font; the constructor
    // replaces it.
    QFontMetrics fm { QFont() };
    QRect zone;

    Cadre(QSize taille, const QString& titre)
        : image(taille, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::white);
        p.begin(&image);
        p.setRenderHint(QPainter::Antialiasing);
        police = p.font();
        // One forty-fifth of the height, at least 11 pixels: 600 pixels gives 13.
        police.setPixelSize(std::max(11, taille.height() / 45));
        fm = QFontMetrics(police);
        // The left margin fits a wide sample money label, one line for the rotated axis name, and
        // 16 pixels.
        const int gauche = fm.horizontalAdvance(QStringLiteral("-1,000,000.00 €")) + fm.height() + 16;
        // Three lines on top for the title; seven lines in all are taken from the height, leaving
        // room below for the marks and the axis name.
        zone = QRect(gauche, fm.height() * 3, taille.width() - gauche - 30, taille.height() - fm.height() * 7);
        QFont gras = police;
        gras.setBold(true);
        gras.setPixelSize(police.pixelSize() * 5 / 4);
        p.setFont(gras);
        p.setPen(Encre);
        p.drawText(QRect(0, 0, taille.width(), fm.height() * 3), Qt::AlignCenter, titre);
        p.setFont(police);
    }

    // The axes, and their titles under the zone and beside it.
    void axes(const QString& bas, const QString& gauche)
    {
        p.setPen(Encre);
        p.drawLine(zone.bottomLeft(), zone.bottomRight());
        p.drawLine(zone.bottomLeft(), zone.topLeft());
        p.drawText(QRect(zone.left(), zone.bottom() + fm.height() * 2, zone.width(), fm.height() * 2), Qt::AlignCenter, bas);
        p.save();
        p.translate(fm.height(), zone.center().y());
        p.rotate(-90);
        p.drawText(QRect(-zone.height() / 2, -fm.height(), zone.height(), fm.height() * 2), Qt::AlignCenter, gauche);
        p.restore();
    }

    QImage fini()
    {
        // The painter is ended before the image is returned; the Cadre must not be drawn on
        // afterwards.
        p.end();
        return image;
    }
};

// Money marks on the symmetric-log scale from `bas` to `haut`: zero, then
// 1, 5 and 2 times the powers of ten of the minor unit, in that order, each
// where its label meets no other. `place(valeur, texte)` draws one.
template <class Placer>
void marquesArgent(double bas, double haut, double unite, const QFontMetrics& fm, const Dessins::Textes& t,
    const std::function<double(double)>& position, Placer&& place)
{
    // The candidates in order are 0, then ±1, ±10, …, then ±5, ±50, …, then ±2, ±20, …. Because
    // earlier marks claim their room first, ones win over fives and fives over twos.
    std::vector<double> marques = { 0 };
    for (double d : { 1.0, 5.0, 2.0 }) {
        for (double v = d; v < 1e19; v *= 10) {
            marques.push_back(v);
            marques.push_back(-v);
        }
    }
    std::vector<std::pair<double, double>> prises;
    for (double v : marques) {
        const double s = Dessins::symlog(v, unite);
        // Marks whose place on the scale is outside bas to haut are skipped, with a small
        // tolerance for rounding.
        if (s < bas - 1e-9 || s > haut + 1e-9)
            continue;
        const QString texte = t.argent(qint64(v));
        const double ici = position(v);
        // A label claims its half-width plus 8 pixels on each side of its position: at 100 with a
        // half of 30 it takes 70 to 130, and a later label spanning 95 to 145 overlaps it and is
        // dropped.
        const double demi = fm.horizontalAdvance(texte) / 2.0 + 8;
        if (std::any_of(prises.cbegin(), prises.cend(),
                [&](const auto& prise) { return ici + demi > prise.first && ici - demi < prise.second; }))
            continue;
        prises.emplace_back(ici - demi, ici + demi);
        place(v, texte);
    }
}

} // namespace

QImage Dessins::histogrammeNets(const Vies::Resultat& r, const Textes& t, QSize taille)
{
    Cadre cadre(taille, t.titre);
    QPainter& p = cadre.p;
    const QFontMetrics& fm = cadre.fm;
    const QRect& zone = cadre.zone;

    // What a lifetime spends is the scale's linear part.
    const double unite = double(std::max<qint64>(r.depense, 1));
    const Histogramme h = histogramme(r.nets, unite, 60);
    const auto x = [&](double valeur) {
        return zone.left() + (symlog(valeur, unite) - h.bas) / (h.haut - h.bas) * zone.width();
    };
    // The largest count, at least 1, so hautLog is never zero.
    const std::uint64_t plus = std::max<std::uint64_t>(1, *std::max_element(h.comptes.cbegin(), h.comptes.cend()));
    const double hautLog = std::log10(1 + double(plus));
    // Heights are on log10(1 + count), so a count of 0 sits on the bottom line: with a largest
    // count of 1000, a count of 10 reaches about 35% of the height.
    const auto y = [&](double compte) { return zone.bottom() - std::log10(1 + compte) / hautLog * zone.height(); };

    // The counts' grid: 1, 10, 100 ...
    for (double c = 1; c <= double(plus); c *= 10) {
        p.setPen(Grille);
        p.drawLine(QPointF(zone.left(), y(c)), QPointF(zone.right(), y(c)));
        p.setPen(Encre);
        p.drawText(QRectF(0, y(c) - fm.height(), zone.left() - 6, fm.height() * 2), Qt::AlignRight | Qt::AlignVCenter,
            QString::number(qulonglong(c)));
    }
    for (std::size_t i = 0; i < h.comptes.size(); ++i) {
        if (h.comptes[i] == 0)
            continue;
        const double x0 = zone.left() + double(i) / double(h.comptes.size()) * zone.width();
        const double x1 = zone.left() + double(i + 1) / double(h.comptes.size()) * zone.width();
        const QRectF barre(QPointF(x0 + 0.5, y(double(h.comptes[i]))), QPointF(x1 - 0.5, zone.bottom()));
        // Colour follows the class's upper edge on the scale: a class ending at or below zero
        // counts as a loss, so a class that straddles zero is drawn as a gain.
        p.fillRect(barre, h.borne(i + 1) <= 0 ? Perte : Gain);
    }
    cadre.axes(t.axeNet, t.axeVies);
    marquesArgent(h.bas, h.haut, unite, fm, t, x, [&](double v, const QString& texte) {
        p.drawLine(QPointF(x(v), zone.bottom()), QPointF(x(v), zone.bottom() + 5));
        p.drawText(QRectF(x(v) - 200, zone.bottom() + 6, 400, fm.height()), Qt::AlignHCenter | Qt::AlignTop, texte);
    });
    // The dashed zero line is drawn only when symlog of r.pire is at or below zero and the
    // histogram's top is at or above zero.
    if (0 >= symlog(double(r.pire), unite) && 0 <= h.haut) {
        p.setPen(QPen(Encre, 1, Qt::DashLine));
        p.drawLine(QPointF(x(0), zone.top()), QPointF(x(0), zone.bottom()));
    }
    const double s = symlog(r.attendu, unite);
    // The expected net is marked only when it lies inside the histogram's range, with its text at
    // the top, just right of the line.
    if (s >= h.bas && s <= h.haut) {
        p.setPen(QPen(Attendu, 2));
        p.drawLine(QPointF(x(r.attendu), zone.top()), QPointF(x(r.attendu), zone.bottom()));
        p.drawText(QPointF(x(r.attendu) + 4, zone.top() + fm.ascent()), t.attendu);
    }
    return cadre.fini();
}

QImage Dessins::cheminsVies(const Vies::Resultat& r, const Textes& t, QSize taille)
{
    Cadre cadre(taille, t.titre);
    QPainter& p = cadre.p;
    const QFontMetrics& fm = cadre.fm;
    const QRect& zone = cadre.zone;
    const double unite = double(std::max<qint64>(r.depense, 1));
    // A linear scale: money lost at a steady pace draws a straight line.
    double bas = std::min(0.0, r.attendu), haut = std::max(0.0, r.attendu);
    for (const std::vector<qint64>& chemin : r.chemins) {
        for (qint64 v : chemin) {
            bas = std::min(bas, double(v));
            haut = std::max(haut, double(v));
        }
    }
    // At least one unit high, so y() never divides by zero.
    if (haut - bas < 1)
        haut = bas + 1;
    // The lifetime's length in years, kept above zero so x() never divides by zero.
    const double fin = std::max(r.annees(double(r.tirages)), 1e-9);
    const auto x = [&](double annees) { return zone.left() + annees / fin * zone.width(); };
    // Kept as a std::function because marquesArgent takes its position that way; the scale here is
    // linear.
    const std::function<double(double)> y = [&](double valeur) { return zone.bottom() - (valeur - bas) / (haut - bas) * zone.height(); };

    // Candidate marks are tested against the range through symlog and placed with the linear y.
    marquesArgent(symlog(bas, unite), symlog(haut, unite), unite, fm, t, y, [&](double v, const QString& texte) {
        p.setPen(Grille);
        p.drawLine(QPointF(zone.left(), y(v)), QPointF(zone.right(), y(v)));
        p.setPen(Encre);
        p.drawText(QRectF(0, y(v) - fm.height(), zone.left() - 6, fm.height() * 2), Qt::AlignRight | Qt::AlignVCenter, texte);
    });
    // A mark for each tenth of the lifetime, in years.
    for (int i = 0; i <= 10; ++i) {
        const double a = fin * i / 10;
        p.drawLine(QPointF(x(a), zone.bottom()), QPointF(x(a), zone.bottom() + 5));
        p.drawText(QRectF(x(a) - 100, zone.bottom() + 6, 200, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
            QString::number(a, 'f', fin < 10 ? 1 : 0));
    }
    p.setPen(QPen(Encre, 1, Qt::DashLine));
    p.drawLine(QPointF(zone.left(), y(0)), QPointF(zone.right(), y(0)));
    // The expected path: the expected net at a steady pace.
    QPolygonF attendu;
    // 101 points along the straight line from zero at year 0 to the expected net at the end.
    for (int i = 0; i <= 100; ++i)
        attendu << QPointF(x(fin * i / 100), y(r.attendu * i / 100));
    p.setPen(QPen(Attendu, 3));
    p.drawPolyline(attendu);
    // The text ends 4 pixels left of the line's end and sits 6 pixels above it.
    p.drawText(attendu.last() + QPointF(-fm.horizontalAdvance(t.attendu) - 4, -6), t.attendu);
    static const QColor Couleurs[] = { QColor(31, 119, 180), QColor(148, 103, 189), QColor(23, 190, 207),
        QColor(127, 127, 127), QColor(188, 189, 34) };
    for (std::size_t i = 0; i < r.chemins.size(); ++i) {
        // Every path starts at zero at year 0.
        QPolygonF ligne { QPointF(x(0), y(0)) };
        // The path stops at whichever ends first, its own values or r.points; each point's draw
        // count goes through r.annees, as r.tirages does for fin.
        for (std::size_t j = 0; j < r.chemins[i].size() && j < r.points.size(); ++j)
            ligne << QPointF(x(r.annees(double(r.points[j]))), y(double(r.chemins[i][j])));
        // The five colours repeat when there are more paths.
        p.setPen(QPen(Couleurs[i % std::size(Couleurs)], 2));
        p.drawPolyline(ligne);
    }
    // The axes are drawn last, over the paths.
    cadre.axes(t.annees, t.axeNet);
    return cadre.fini();
}

void Dessins::peindreResume(QPainter& p, const QRect& page, const Resume& resume, const QList<QImage>& images)
{
    // The painter's state is saved and restored for the caller, and the origin is moved to the
    // page's corner.
    p.save();
    p.translate(page.topLeft());
    const int largeur = page.width();
    QFont texte(QStringLiteral("Sans Serif"));
    texte.setPointSizeF(9.5);
    QFont titre = texte;
    titre.setPointSizeF(16);
    titre.setBold(true);
    QFont gras = texte;
    gras.setBold(true);

    int haut = 0;
    // The text is measured with wrapping in a 10,000-pixel-tall box; haut then moves to just below
    // it, and retrait indents it.
    const auto ligne = [&](const QFont& police, const QString& s, int retrait = 0) {
        p.setFont(police);
        const QRect r = p.boundingRect(QRect(retrait, haut, largeur - retrait, 10'000), Qt::TextWordWrap, s);
        p.drawText(r, Qt::TextWordWrap, s);
        haut = r.bottom() + 1;
    };
    // A table: each column as wide as its widest cell, its heading wrapped
    // at its words; figures on the right. Wider than the page, the type is
    // made smaller until every column fits.
    const auto tableau = [&](const QList<QStringList>& rangs, bool entete) {
        if (rangs.isEmpty())
            return;
        QFont corps = texte, tete = gras;
        QList<int> largeurs;
        int marge = 0;
        for (;;) {
            const QFontMetrics fc(corps, p.device()), ft(tete, p.device());
            marge = fc.height();
            largeurs.clear();
            for (qsizetype i = 0; i < rangs.size(); ++i) {
                for (qsizetype c = 0; c < rangs[i].size(); ++c) {
                    if (largeurs.size() <= c)
                        largeurs.append(0);
                    int besoin = 0;
                    // A heading wraps at its words, so its column only needs its longest word.
                    if (entete && i == 0) {
                        for (const QString& mot : rangs[i][c].split(QLatin1Char(' '), Qt::SkipEmptyParts))
                            besoin = std::max(besoin, ft.horizontalAdvance(mot));
                    } else {
                        besoin = fc.horizontalAdvance(rangs[i][c]);
                    }
                    // Every column gets one line height more than its widest cell, as a gap.
                    largeurs[c] = std::max(largeurs[c], besoin + marge);
                }
            }
            const int total = std::accumulate(largeurs.cbegin(), largeurs.cend(), 0);
            if (total <= largeur || corps.pointSizeF() <= 5)
                break;
            // The size is scaled by page width over table width and floored to a quarter point,
            // never below 5: 9.5 points with a table of 1200 on a page of 1000 gives 7.75. Each
            // pass is smaller, so the loop ends.
            const qreal points = std::max(5.0, std::floor(corps.pointSizeF() * largeur / total * 4) / 4);
            corps.setPointSizeF(points);
            tete.setPointSizeF(points);
        }
        const QFontMetrics fc(corps, p.device());
        for (qsizetype i = 0; i < rangs.size(); ++i) {
            const bool titres = entete && i == 0;
            p.setFont(titres ? tete : corps);
            // The first pass finds the row's height, which is the tallest wrapped heading or one
            // body line.
            int gauche = 0, hauteur = fc.height();
            for (qsizetype c = 0; c < rangs[i].size(); ++c) {
                const int alignement = (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | (titres ? Qt::AlignBottom : Qt::AlignVCenter);
                QRect cellule(gauche, haut, largeurs[c] - marge / 2, fc.height());
                if (titres)
                    cellule.setHeight(p.boundingRect(QRect(gauche, haut, cellule.width(), 10'000), Qt::TextWordWrap | alignement, rangs[i][c]).height());
                hauteur = std::max(hauteur, cellule.height());
                gauche += largeurs[c];
            }
            gauche = 0;
            for (qsizetype c = 0; c < rangs[i].size(); ++c) {
                const int alignement = (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | (titres ? Qt::AlignBottom : Qt::AlignVCenter);
                // The second pass draws every cell at the row's height, minus half the gap on the
                // right.
                p.drawText(QRect(gauche, haut, largeurs[c] - marge / 2, hauteur), Qt::TextWordWrap | alignement, rangs[i][c]);
                gauche += largeurs[c];
            }
            haut += hauteur + fc.height() / 5;
        }
    };

    const QFontMetrics fm(texte, p.device());
    ligne(titre, resume.titre);
    haut += fm.height() / 2;
    for (const QString& s : resume.lignes)
        ligne(texte, s);
    haut += fm.height();
    tableau(resume.chiffres, false);
    haut += fm.height();
    tableau(resume.paliers, true);
    haut += fm.height();

    // The notes at the foot, the picture in the room left.
    QFont petit = texte;
    petit.setPointSizeF(8);
    int notes = 0;
    p.setFont(petit);
    for (const QString& s : resume.notes)
        notes += p.boundingRect(QRect(0, 0, largeur, 10'000), Qt::TextWordWrap, s).height() + fm.height() / 3;
    const int place = page.height() - haut - notes - fm.height();
    // Pictures are drawn only when more than four lines of room are left.
    if (!images.isEmpty() && place > fm.height() * 4) {
        // Side by side or one under the other, whichever draws them larger.
        const int n = int(images.size());
        const int ecart = fm.height() / 2;
        // Both layouts are sized from the first picture: two 1000 × 600 pictures, a width of 1000,
        // room of 900 and a gap of 10 give 490 × 294 side by side and 742 × 445 stacked, so they
        // are stacked.
        const QSize cote = images.front().size().scaled(largeur / n - ecart, place, Qt::KeepAspectRatio);
        const QSize pile = images.front().size().scaled(largeur, (place - ecart * (n - 1)) / n, Qt::KeepAspectRatio);
        const bool empiler = pile.width() > cote.width();
        for (qsizetype i = 0; i < images.size(); ++i) {
            const QSize t = images[i].size().scaled(empiler ? pile : cote, Qt::KeepAspectRatio);
            // Stacked pictures are centred; side by side, each starts at the left of its slot.
            const QPoint coin = empiler ? QPoint((largeur - t.width()) / 2, haut) : QPoint(int(i) * (largeur / n), haut);
            p.drawImage(QRect(coin, t), images[i]);
            if (empiler)
                haut += t.height() + ecart;
        }
        // Side by side, haut moves past one picture's height; stacked, it has already moved past
        // each one.
        haut += (empiler ? 0 : cote.height()) + fm.height();
    }
    for (const QString& s : resume.notes) {
        ligne(petit, s);
        haut += fm.height() / 3;
    }
    p.restore();
}

bool Dessins::ecrirePdf(const QString& chemin, const Resume& resume, const QList<QImage>& images, QString* erreur)
{
    QString raison;
    const bool ecrit = Ecriture::ecrire(
        chemin,
        [&](QIODevice& fichier) {
            QPdfWriter pdf(&fichier);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
            // A4 with 15 mm margins at 150 dots per inch; the painter's viewport is then the area
            // inside the margins.
            pdf.setResolution(150);
            pdf.setTitle(resume.titre);
            QPainter p;
            if (!p.begin(&pdf)) {
                // If the painter cannot start on the PDF, the device's error text becomes the
                // reason and the write fails.
                raison = fichier.errorString();
                return false;
            }
            peindreResume(p, QRect(QPoint(0, 0), p.viewport().size()), resume, images);
            return p.end();
        },
        &raison);
    // erreur is filled only on failure, and only when it is given.
    if (!ecrit && erreur)
        *erreur = raison;
    return ecrit;
}

bool Dessins::ecrirePng(const QString& chemin, const QImage& image, QString* erreur)
{
    // Encoded in memory first: a device that fails under the encoder would
    // leave it half-way, and only whole bytes go to the file.
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QImageWriter ecrivain(&tampon, "PNG");
    // A null image is refused, with the writer's error text.
    if (image.isNull() || !ecrivain.write(image)) {
        if (erreur)
            *erreur = ecrivain.errorString();
        return false;
    }
    return Ecriture::ecrire(chemin, octets, erreur);
}
