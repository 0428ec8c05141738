#pragma once

#include <QWidget>

class Main;

// The language chooser: lists the language files and applies the one picked.
class Langueform : public QWidget {
    Q_OBJECT

public:
    explicit Langueform(Main& principale, QWidget* parent = nullptr);

    void Form_Load();

private:
    Main& m_main;
};
