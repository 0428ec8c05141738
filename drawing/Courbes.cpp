/*
 * Draws two kinds of chart onto a QImage: observed and expected values as lines over labelled
 * points, and per-number bar counts against an expected level and a shaded band. Each chart first
 * builds a Page, which fills the image white, sizes the font from the height, places the plot
 * rectangle from the widest vertical mark, and draws the title and the horizontal grid. The chart
 * then draws inside plot() through p() and y(), and adds marks under the plot with etiquette. fini
 * must come last: it adds the legend and axes, ends the painter and returns the image.
 */
#include "drawing/Courbes.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

const QColor Trait(33, 33, 33);
const QColor Quadrillage(215, 215, 215);
const QColor Joueur(31, 119, 180);
const QColor Loi(230, 140, 0);
const QColor Bande(255, 224, 178);
const QColor Hors(196, 78, 64);

// The page of a chart: white, its title on top, the legend under it, the
// plot's rectangle inside margins wide enough for the vertical marks.
class Page {
public:
    Page(QSize taille, const Courbes::Textes& t, double bas, double haut)
        : m_image(taille, QImage::Format_ARGB32_Premultiplied)
        , m_textes(t)
        , m_bas(bas)
        , m_haut(haut > bas ? haut : bas + 1)
    {
        m_image.fill(Qt::white);
        m_p.begin(&m_image);
        m_p.setRenderHint(QPainter::Antialiasing);
        QFont f = m_p.font();
        // One fortieth of the height, at least 11 pixels: a 500-pixel image gets 12.
        f.setPixelSize(std::max(11, taille.height() / 40));
        m_p.setFont(f);
        const QFontMetrics fm(f);
        m_ligne = fm.height();
        // The left margin must hold the widest of the Marques + 1 marks, from bas to haut in equal
        // steps.
        int marque = 0;
        for (int i = 0; i <= Marques; ++i)
            marque = std::max(marque, fm.horizontalAdvance(t.valeur(m_bas + (m_haut - m_bas) * i / Marques)));
        // The plot starts four lines down, below the two-line title and the legend, and its height
        // leaves four lines underneath for the marks and the axis name; on the left it clears the
        // widest mark, the rotated axis name and 8 pixels.
        m_plot = QRect(marque + m_ligne * 2 + 8, m_ligne * 4, taille.width() - marque - m_ligne * 3 - 8, taille.height() - m_ligne * 8);
        QFont gras = f;
        gras.setBold(true);
        m_p.setFont(gras);
        m_p.setPen(Trait);
        m_p.drawText(QRect(0, 0, taille.width(), m_ligne * 2), Qt::AlignCenter, t.titre);
        m_p.setFont(f);
        for (int i = 0; i <= Marques; ++i) {
            const double v = m_bas + (m_haut - m_bas) * i / Marques;
            m_p.setPen(Quadrillage);
            m_p.drawLine(QPointF(m_plot.left(), y(v)), QPointF(m_plot.right(), y(v)));
            m_p.setPen(Trait);
            m_p.drawText(QRectF(0, y(v) - m_ligne, m_plot.left() - 6, m_ligne * 2), Qt::AlignRight | Qt::AlignVCenter, t.valeur(v));
        }
    }

    // Maps bas to the plot's bottom and haut to its top: with bas 0, haut 10, bottom 400 and
    // height 300, the value 5 lands at 250.
    double y(double v) const { return m_plot.bottom() - (v - m_bas) / (m_haut - m_bas) * m_plot.height(); }
    const QRect& plot() const { return m_plot; }
    QPainter& p() { return m_p; }
    int ligne() const { return m_ligne; }

    // A mark `texte` under the plot at `x`.
    void etiquette(double x, const QString& texte)
    {
        m_p.setPen(Trait);
        m_p.drawLine(QPointF(x, m_plot.bottom()), QPointF(x, m_plot.bottom() + 4));
        m_p.drawText(QRectF(x - 60, m_plot.bottom() + 5, 120, m_ligne), Qt::AlignHCenter | Qt::AlignTop, texte);
    }

    // The legend's two swatches under the title, the axes and their names.
    QImage fini(const QColor& observe, const QColor& attendu)
    {
        int x = m_plot.left();
        // The swatches sit two and a half lines down, between the title and the plot's top at four
        // lines.
        const int haut = m_ligne * 2 + m_ligne / 2;
        for (const auto& [couleur, texte] : { std::pair { observe, m_textes.observe }, std::pair { attendu, m_textes.attendu } }) {
            m_p.fillRect(QRect(x, haut, m_ligne, m_ligne), couleur);
            m_p.setPen(Trait);
            m_p.drawText(QRect(x + m_ligne + 4, haut, m_plot.width(), m_ligne), Qt::AlignLeft | Qt::AlignVCenter, texte);
            // The next swatch starts after this one's text, with a 16-pixel gap.
            x += m_ligne + 16 + QFontMetrics(m_p.font()).horizontalAdvance(texte);
        }
        m_p.setPen(Trait);
        m_p.drawLine(m_plot.bottomLeft(), m_plot.bottomRight());
        m_p.drawLine(m_plot.bottomLeft(), m_plot.topLeft());
        m_p.drawText(QRect(m_plot.left(), m_plot.bottom() + m_ligne * 2, m_plot.width(), m_ligne * 2), Qt::AlignCenter, m_textes.axeX);
        m_p.save();
        // Moved to the left edge at the plot's vertical middle and turned a quarter turn, so the
        // axis name reads upward.
        m_p.translate(m_ligne, m_plot.center().y());
        m_p.rotate(-90);
        m_p.drawText(QRect(-m_plot.height() / 2, -m_ligne, m_plot.height(), m_ligne * 2), Qt::AlignCenter, m_textes.axeY);
        m_p.restore();
        // The painter is ended before the image is returned; the Page must not be drawn on
        // afterwards.
        m_p.end();
        return m_image;
    }

private:
    static constexpr int Marques = 5;
    QImage m_image;
    QPainter m_p;
    Courbes::Textes m_textes;
    double m_bas;
    double m_haut;
    int m_ligne = 0;
    QRect m_plot;
};

} // namespace

QImage Courbes::nets(const QStringList& etiquettes, const std::vector<double>& observe, const std::vector<double>& attendu,
    const Textes& textes, QSize taille)
{
    // Both bounds start at zero, so zero is always inside the range and the dashed zero line lands
    // on the plot: values 3 and 8 give 0 to 8.
    double bas = 0, haut = 0;
    for (const std::vector<double>* serie : { &observe, &attendu }) {
        for (double v : *serie) {
            bas = std::min(bas, v);
            haut = std::max(haut, v);
        }
    }
    Page page(taille, textes, bas, haut);
    const QRect& zone = page.plot();
    // At least one slot, so x() never divides by zero when there are no labels.
    const qsizetype n = std::max<qsizetype>(etiquettes.size(), 1);
    // Each point sits at the middle of its slot: with 4 slots and an 800-pixel plot, point 0 is
    // 100 pixels in.
    const auto x = [&](qsizetype i) { return zone.left() + zone.width() * (double(i) + 0.5) / double(n); };
    // Marks far enough apart to be read.
    const qsizetype pas = std::max<qsizetype>(1, n * 60 / std::max(1, zone.width()) + 1);
    for (qsizetype i = 0; i < etiquettes.size(); i += pas)
        page.etiquette(x(i), etiquettes[i]);
    QPainter& p = page.p();
    p.setPen(QPen(Trait, 1, Qt::DashLine));
    p.drawLine(QPointF(zone.left(), page.y(0)), QPointF(zone.right(), page.y(0)));
    // The expected series is drawn first, so the observed series lies on top of it.
    for (const auto& [serie, couleur] : { std::pair { &attendu, Loi }, std::pair { &observe, Joueur } }) {
        QPolygonF ligne;
        for (std::size_t i = 0; i < serie->size(); ++i)
            ligne << QPointF(x(qsizetype(i)), page.y((*serie)[i]));
        p.setPen(QPen(couleur, 3));
        p.drawPolyline(ligne);
        p.setBrush(couleur);
        for (const QPointF& point : ligne)
            p.drawEllipse(point, 3, 3);
    }
    return page.fini(Joueur, Loi);
}

QImage Courbes::frequences(const std::vector<int>& comptes, double attendu, double bas, double haut, const Textes& textes,
    QSize taille)
{
    // The top covers the band, the expected count and the largest count, with 5% headroom added
    // below; if all are 0, Page widens the range to 0 to 1.
    double plafond = std::max(haut, attendu);
    for (int c : comptes)
        plafond = std::max(plafond, double(c));
    Page page(taille, textes, 0, plafond * 1.05);
    const QRect& zone = page.plot();
    QPainter& p = page.p();
    // The band is filled before the bars and the expected line, so both show over it.
    p.fillRect(QRectF(QPointF(zone.left(), page.y(haut)), QPointF(zone.right(), page.y(bas))), Bande);
    const std::size_t n = std::max<std::size_t>(comptes.size(), 1);
    const double largeur = double(zone.width()) / double(n);
    // Labels kept about 30 pixels apart: 49 numbers on 800 pixels gives slots of about 16.3
    // pixels, and ceil(30 / 16.3) = 2 labels every other number.
    const std::size_t pas = std::max<std::size_t>(1, std::size_t(std::ceil(30 / largeur)));
    for (std::size_t i = 0; i < comptes.size(); ++i) {
        const double x = zone.left() + largeur * double(i);
        const double c = comptes[i];
        const bool horsBande = c < bas || c > haut;
        // Each bar takes the middle 70% of its slot.
        p.fillRect(QRectF(QPointF(x + largeur * 0.15, page.y(c)), QPointF(x + largeur * 0.85, page.y(0))), horsBande ? Hors : Joueur);
        // A bar outside the band is labelled even off the step, so the number that stands out can
        // be read.
        if (i % pas == 0 || horsBande)
            page.etiquette(x + largeur / 2, QString::number(i + 1));
    }
    p.setPen(QPen(Loi, 3));
    // Drawn after the bars, so the expected level stays visible across them.
    p.drawLine(QPointF(zone.left(), page.y(attendu)), QPointF(zone.right(), page.y(attendu)));
    return page.fini(Joueur, Loi);
}
