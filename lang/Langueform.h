#pragma once

#include <QWidget>

class Main;
class QLabel;
class QListWidget;

// The language chooser: lists the language files and applies the one picked.
class Langueform : public QWidget {
    Q_OBJECT

public:
    explicit Langueform(Main& principale, QWidget* parent = nullptr);

    // Sets the texts and lists the languages of the folder Langues.
    void Form_Load();

    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;

private:
    void List1_Click();

    Main& m_main;
};
