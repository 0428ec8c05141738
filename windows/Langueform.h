#pragma once

#include "windows/Contexte.h"

#include <QWidget>

class QLabel;
class QListWidget;

// The language chooser: lists the language files and applies the one
// picked: the record's language, the language file in use, and a signal for
// the texts of whoever shows them.
class Langueform : public QWidget {
    Q_OBJECT

public:
    explicit Langueform(Contexte& contexte, QWidget* parent = nullptr);

    // Sets the texts and lists the languages of the folder Langues.
    void Form_Load();

signals:
    // A language was picked and is in use; a slot must not throw.
    void langueChoisie();

private:
    void List1_Click();

    Contexte& m_contexte;
    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;
};
