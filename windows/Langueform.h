#pragma once

#include "game/Contexte.h"

#include <QWidget>

class Main;
class QLabel;
class QListWidget;

// The language chooser: lists the language files and applies the one picked.
class Langueform : public QWidget {
    Q_OBJECT

public:
    // A pick goes to `principale`'s texts.
    Langueform(Contexte& contexte, Main& principale, QWidget* parent = nullptr);

    // Sets the texts and lists the languages of the folder Langues.
    void Form_Load();

private:
    void List1_Click();

    Contexte& m_contexte;
    Main& m_main;
    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;
};
