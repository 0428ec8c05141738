#pragma once

#include "windows/Contexte.h"

#include <QWidget>

class QLabel;

// The About window: logo, title, version, description and the maker's links.
class Apropos2 : public QWidget {
    Q_OBJECT

public:
    explicit Apropos2(Contexte& contexte, QWidget* parent = nullptr);

    // Sets the caption, the title, the version line and the description.
    void Form_Load();

    // "Version " major.minor.0.revision, the third part always 0.
    static QString ligneVersion(int majeure, int mineure, int revision);

private:
    Contexte& m_contexte;
    QLabel* Image1 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
};
