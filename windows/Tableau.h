#pragma once

#include <QTableWidget>

// A read-only table of Vobi's own windows: its columns as wide as their
// contents and headings, the room left shared among them; its size hint
// holds every column and row, so that a laid-out window asks for room
// enough to show them all and its tables scroll down only.
class Tableau : public QTableWidget {
    Q_OBJECT

public:
    explicit Tableau(QWidget* parent = nullptr);

    // The columns fitted to the contents again; called once they change.
    void ajuster();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evenement) override;

private:
    // The width column `c` needs: its widest cell or its heading.
    int largeurVoulue(int c) const;
};
