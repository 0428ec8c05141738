#pragma once

#include "windows/Contexte.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// The rules window: the rules of the game, from the language file.
class Regles1 : public QWidget {
    Q_OBJECT

public:
    explicit Regles1(Contexte& contexte, QWidget* parent = nullptr);

    // Sets the caption and the rules text of the language in force.
    void Form_Load();

private:
    Contexte& m_contexte;
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;

    void Command1_Click();
};
