#pragma once

#include <QWidget>

// The About window: logo, title, version, description and the maker's links.
class Apropos2 : public QWidget {
    Q_OBJECT

public:
    explicit Apropos2(QWidget* parent = nullptr);

    void Form_Load();
};
