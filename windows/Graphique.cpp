/*
 * Draws one pair of bars per label on a base-ten logarithmic scale in percent: the exact share in
 * grey and, when asked for, the observed share in green, with a two-entry legend above. montrer
 * stores the bars, the flag and both legend texts, then asks for a repaint. paintEvent derives
 * everything else from those fields on each paint: the lowest decade from the smallest positive
 * exact share, the label margin from that decade's text, the plot area under the legend, then
 * gridlines, bars, labels and legend. The white background comes from the palette set in the
 * constructor.
 */
#include "windows/Graphique.h"

#include "base/Garde.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// "100", "1", "10⁻⁶": a power of ten as a person writes it.
QString puissanceDeDix(int d)
{
    // Non-negative exponents become plain integers: pow(10, 2) is rounded so floating error never
    // shows, giving "100".
    if (d >= 0)
        return QString::number(qRound(std::pow(10.0, d)));
    // Each digit of the exponent picks its superscript from this table by digit value; for d = -12
    // the text "12" yields two superscripts after the prefix.
    static const char16_t exposants[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    QString texte = QStringLiteral("10⁻");
    for (const QChar c : QString::number(-d))
        texte += QChar(exposants[c.digitValue()]);
    return texte;
}

} // namespace

Graphique::Graphique(QWidget* parent)
    : QWidget(parent)
{
    // Auto-fill paints the palette's Window colour, set to white below, behind each paint, so
    // paintEvent never clears the background itself.
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

QSize Graphique::sizeHint() const
{
    // Sizes count in average characters and text lines, so the hint follows the widget's font.
    return { 30 * fontMetrics().averageCharWidth(), 16 * fontMetrics().height() };
}

QSize Graphique::minimumSizeHint() const
{
    return { 12 * fontMetrics().averageCharWidth(), 8 * fontMetrics().height() };
}

void Graphique::montrer(const QList<Barre>& barres, bool observees, const QString& legendeObservee, const QString& legendeTheorique)
{
    // Only stores the inputs and schedules a repaint; all layout and drawing happen in paintEvent.
    m_barres = barres;
    m_aObservees = observees;
    m_legendeObservee = legendeObservee;
    m_legendeTheorique = legendeTheorique;
    update();
}

void Graphique::paintEvent(QPaintEvent*)
{
    Garde::peinture(IdRapport::Simulation, [this] {
        // Decades from 100 % down to 1e-7 %, lower when the rarest bar
        // needs it: seven matches, one in 86 million, sits just above 1e-7.
        constexpr int Haut = 2;
        // The bottom decade starts at -7 and only goes lower: a smallest exact share of 3e-9 %
        // gives floor(log10) = -9, so the axis runs from 10⁻⁹ to 100. Shares of zero or less are
        // skipped because log10 has no value there.
        int bas = -7;
        for (const Barre& b : std::as_const(m_barres))
            if (b.theorique > 0)
                bas = std::min(bas, int(std::floor(std::log10(b.theorique))));
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        const QFontMetrics mesures(font());
        // The label column is as wide as the bottom decade's label plus 6 pixels; the same value
        // is the plot's left edge and where the legend starts.
        const int marge = mesures.horizontalAdvance(puissanceDeDix(bas) + QStringLiteral(" %")) + 6;
        const int ligne = mesures.height();
        // The legend on one line when it fits, else one line an entry.
        const int legende = 2 * ligne + mesures.horizontalAdvance(m_legendeTheorique) + 12
            + mesures.horizontalAdvance(m_legendeObservee);
        // The legend takes one line only when it fits between the margin and 6 pixels short of the
        // right edge; otherwise the plot area starts a line lower.
        const int lignesLegende = marge + legende <= width() - 6 ? 1 : 2;
        const QRect zone(marge, lignesLegende * ligne + 8, width() - marge - 6, height() - (lignesLegende + 1) * ligne - 14);
        // Maps a percentage to a pixel row on the log scale: with bas = -7 the axis spans nine
        // decades, so 1 % (d = 0) lands 2/9 of the way down from zone.top(). Values beyond either
        // end are clamped to the edge rather than leaving the plot.
        auto y = [&](double pourcent) {
            const double d = std::clamp(std::log10(pourcent), double(bas), double(Haut));
            return zone.top() + (Haut - d) / (Haut - bas) * zone.height();
        };

        peintre.setPen(QColor(200, 200, 200));
        for (int d = bas; d <= Haut; ++d) {
            const int yd = int(y(std::pow(10.0, d)));
            peintre.drawLine(zone.left(), yd, zone.right(), yd);
            peintre.setPen(Qt::black);
            const QString etiquette = puissanceDeDix(d) + QStringLiteral(" %");
            peintre.drawText(QRect(0, yd - ligne / 2, marge - 4, ligne), Qt::AlignRight | Qt::AlignVCenter, etiquette);
            peintre.setPen(QColor(200, 200, 200));
        }

        const QColor theorie(160, 160, 160), observe(0, 128, 0);
        // With no bars the divisor is held at 1, so the column width stays finite.
        const double colonne = zone.width() / double(std::max<qsizetype>(1, m_barres.size()));
        for (qsizetype k = 0; k < m_barres.size(); ++k) {
            const Barre& b = m_barres[k];
            // Each column holds the exact bar from 10 % to 48 % of its width and the observed bar
            // from 52 % to 90 %, leaving a gap between them.
            const double x = zone.left() + double(k) * colonne;
            const double largeur = colonne * 0.38;
            // Bars rise from the bottom edge to their value; a share of zero has no logarithm and
            // draws no bar.
            if (b.theorique > 0) {
                const double yt = y(b.theorique);
                peintre.fillRect(QRectF(x + colonne * 0.1, yt, largeur, zone.bottom() - yt), theorie);
            }
            if (m_aObservees && b.observee > 0) {
                const double yo = y(b.observee);
                peintre.fillRect(QRectF(x + colonne * 0.52, yo, largeur, zone.bottom() - yo), observe);
            }
            peintre.setPen(Qt::black);
            peintre.drawText(QRectF(x, zone.bottom() + 2, colonne, ligne), Qt::AlignCenter, b.etiquette);
        }
        peintre.setPen(Qt::black);
        peintre.drawLine(zone.bottomLeft(), zone.bottomRight());

        // The legend, over the plot.
        int xl = marge, yl = 0;
        // The grey entry is drawn first, then the green one, each as a square swatch a line high
        // less 4 pixels followed by its text.
        for (const auto& [couleur, nom] : { std::pair { theorie, m_legendeTheorique }, std::pair { observe, m_legendeObservee } }) {
            peintre.fillRect(QRect(xl, yl + 4, ligne - 4, ligne - 4), couleur);
            peintre.drawText(QPoint(xl + ligne, yl + 2 + mesures.ascent()), nom);
            if (lignesLegende == 1)
                xl += ligne + mesures.horizontalAdvance(nom) + 12;
            else
                yl += ligne;
        }
    });
}
