#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

// A picture of the lifetimes (histogram, bankroll paths, drawn by drawing/),
// scaled to the widget, with a tooltip on hover that the caller words from
// where the pointer is across the picture (0 to 1 each way). The lifetime
// view and the comparison both show theirs here.
class ImageVies : public QWidget {
    Q_OBJECT

public:
    using Infobulle = std::function<QString(double x, double y)>;

    explicit ImageVies(QWidget* parent = nullptr);

    void montrer(const QImage& image, Infobulle infobulle = {});
    const QImage& image() const { return m_image; }
    QSize sizeHint() const override;
    // The tooltip at `position` in the widget; empty off the picture.
    QString infobulle(QPoint position) const;

protected:
    void paintEvent(QPaintEvent* evenement) override;
    bool event(QEvent* evenement) override;

private:
    QRect cadre() const;

    QImage m_image;
    Infobulle m_infobulle;
};
