/*
 * Implements a read-only table whose columns are as wide as their widest cell or heading, with
 * spare viewport width shared among the visible columns. largeurVoulue measures one column over
 * every row. ajuster uses it to set the widths and runs again on every resize. sizeHint sums the
 * same widths and every visible row's height, plus room for a scroll bar.
 */
#include "windows/Tableau.h"

#include <QHeaderView>
#include <QStyle>

Tableau::Tableau(QWidget* parent)
    : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row is fixed at one font line plus 6 pixels high.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

int Tableau::largeurVoulue(int c) const
{
    // Every row, where sizeHintForColumn() measures only those in view.
    int largeur = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sectionSizeHint(c);
    for (int r = 0; r < rowCount(); ++r)
        largeur = qMax(largeur, sizeHintForIndex(model()->index(r, c)).width() + (showGrid() ? 1 : 0));
    return largeur;
}

void Tableau::ajuster()
{
    int largeur = 0, visibles = 0;
    for (int c = 0; c < columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        largeur += largeurVoulue(c);
        ++visibles;
    }
    // The spare width, zero when the contents are already wider than the viewport.
    const int reste = qMax(0, viewport()->width() - largeur);
    int donne = 0;
    for (int c = 0, vue = 0; c < columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        ++vue;
        // The room left, the last visible column taking what division leaves.
        const int part = vue == visibles ? reste - donne : reste / qMax(1, visibles);
        donne += part;
        setColumnWidth(c, largeurVoulue(c) + part);
    }
    updateGeometry();
}

QSize Tableau::sizeHint() const
{
    // Room for a scroll bar, should the window be too short for every row.
    int largeur = 2 * frameWidth() + (verticalHeader()->isHidden() ? 0 : verticalHeader()->sizeHint().width())
        + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    for (int c = 0; c < columnCount(); ++c)
        if (!isColumnHidden(c))
            largeur += largeurVoulue(c);
    int hauteur = 2 * frameWidth() + (horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height());
    for (int r = 0; r < rowCount(); ++r)
        if (!isRowHidden(r))
            hauteur += rowHeight(r);
    // At least two rows high, even when empty.
    return { largeur, qMax(hauteur, 2 * frameWidth() + 2 * verticalHeader()->defaultSectionSize()) };
}

QSize Tableau::minimumSizeHint() const
{
    // Shrunk below its columns, it scrolls.
    return { 80, 2 * frameWidth() + 3 * verticalHeader()->defaultSectionSize() };
}

void Tableau::resizeEvent(QResizeEvent* evenement)
{
    QTableWidget::resizeEvent(evenement);
    ajuster();
}
