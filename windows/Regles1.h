#pragma once

#include <QWidget>

// The rules window: the rules of the game, from the language file.
class Regles1 : public QWidget {
    Q_OBJECT

public:
    explicit Regles1(QWidget* parent = nullptr);

    void Form_Load();
};
