/*
 * Shows one picture scaled to fit the widget with its aspect ratio kept and centred, and answers
 * hover with a tooltip worded by a caller's function. `montrer` stores the picture and the
 * function, then asks for a repaint. `cadre` gives the rectangle the picture fills, so painting
 * and the tooltip use the same area. The tooltip function gets the pointer as fractions across
 * that area.
 */
#include "windows/ImageVies.h"

#include "base/Garde.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

ImageVies::ImageVies(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(160, 110);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
}

QSize ImageVies::sizeHint() const
{
    return { 22 * fontMetrics().averageCharWidth(), 12 * fontMetrics().height() };
}

void ImageVies::montrer(const QImage& image, Infobulle infobulle)
{
    m_image = image;
    m_infobulle = std::move(infobulle);
    update();
}

QRect ImageVies::cadre() const
{
    if (m_image.isNull())
        return {};
    // For example, a 200 x 100 picture in a 300 x 300 widget scales to 300 x 150 and is placed at
    // (0, 75), leaving 75 pixels empty above and below.
    const QSize taille = m_image.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - taille.width()) / 2, (height() - taille.height()) / 2), taille);
}

QString ImageVies::infobulle(QPoint position) const
{
    const QRect c = cadre();
    if (!m_infobulle || !c.contains(position))
        return {};
    // QRect::contains counts the right and bottom edge pixels inside, so each fraction runs from 0
    // up to just under 1.
    return m_infobulle(double(position.x() - c.left()) / c.width(), double(position.y() - c.top()) / c.height());
}

void ImageVies::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_image.isNull())
        p.drawImage(cadre(), m_image);
}

bool ImageVies::event(QEvent* evenement)
{
    if (evenement->type() == QEvent::ToolTip) {
        const auto* aide = static_cast<QHelpEvent*>(evenement);
        // The hover's words come from the window that shows the picture: a
        // failure there is reported once the event is over.
        QString texte;
        Garde::peinture(IdRapport::Simulation, [&] { texte = infobulle(aide->pos()); });
        if (texte.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(aide->globalPos(), texte, this);
        // The event is taken as handled even when no text is shown, so QWidget's own tooltip never
        // appears over it.
        return true;
    }
    return QWidget::event(evenement);
}
