#include "windows/Graphique.h"

#include "base/Garde.h"
#include "game/Statistiques.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// "100", "1", "10⁻⁶": a power of ten as a person writes it.
QString puissanceDeDix(int d)
{
    if (d >= 0)
        return QString::number(qRound(std::pow(10.0, d)));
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
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void Graphique::montrer(const std::array<double, 8>& observees, const QString& legendeObservee, const QString& legendeTheorique)
{
    m_observees = observees;
    m_aObservees = true;
    m_legendeObservee = legendeObservee;
    m_legendeTheorique = legendeTheorique;
    update();
}

void Graphique::paintEvent(QPaintEvent*)
{
    Garde::peinture(IdRapport::Simulation, [this] {
        // Decades from 100 % down to 1e-7 %: seven matches, one in 86
        // million, sits just above the bottom.
        constexpr int Haut = 2, Bas = -7;
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        const QFontMetrics mesures(font());
        const int marge = mesures.horizontalAdvance(QStringLiteral("10⁻⁷ %")) + 6;
        const int ligne = mesures.height();
        const QRect zone(marge, ligne + 8, width() - marge - 6, height() - 2 * ligne - 14);
        auto y = [&](double pourcent) {
            const double d = std::clamp(std::log10(pourcent), double(Bas), double(Haut));
            return zone.top() + (Haut - d) / (Haut - Bas) * zone.height();
        };

        peintre.setPen(QColor(200, 200, 200));
        for (int d = Bas; d <= Haut; ++d) {
            const int yd = int(y(std::pow(10.0, d)));
            peintre.drawLine(zone.left(), yd, zone.right(), yd);
            peintre.setPen(Qt::black);
            const QString etiquette = puissanceDeDix(d) + QStringLiteral(" %");
            peintre.drawText(QRect(0, yd - ligne / 2, marge - 4, ligne), Qt::AlignRight | Qt::AlignVCenter, etiquette);
            peintre.setPen(QColor(200, 200, 200));
        }

        const QColor theorie(160, 160, 160), observe(0, 128, 0);
        const double colonne = zone.width() / 8.0;
        for (int k = 0; k <= 7; ++k) {
            const double x = zone.left() + k * colonne;
            const double largeur = colonne * 0.38;
            const double yt = y(Statistiques::partTheorique(k));
            peintre.fillRect(QRectF(x + colonne * 0.1, yt, largeur, zone.bottom() - yt), theorie);
            if (m_aObservees && m_observees[k] > 0) {
                const double yo = y(m_observees[k]);
                peintre.fillRect(QRectF(x + colonne * 0.52, yo, largeur, zone.bottom() - yo), observe);
            }
            peintre.setPen(Qt::black);
            peintre.drawText(QRectF(x, zone.bottom() + 2, colonne, ligne), Qt::AlignCenter, QString::number(k));
        }
        peintre.setPen(Qt::black);
        peintre.drawLine(zone.bottomLeft(), zone.bottomRight());

        // The legend, over the plot.
        int xl = marge;
        for (const auto& [couleur, nom] : { std::pair { theorie, m_legendeTheorique }, std::pair { observe, m_legendeObservee } }) {
            peintre.fillRect(QRect(xl, 4, ligne - 4, ligne - 4), couleur);
            xl += ligne;
            peintre.drawText(QPoint(xl, 2 + mesures.ascent()), nom);
            xl += mesures.horizontalAdvance(nom) + 12;
        }
    });
}
