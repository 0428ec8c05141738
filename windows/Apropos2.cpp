#include "windows/Apropos2.h"

#include "windows/Fenetre.h"
#include "windows/Geometrie.h"

Apropos2::Apropos2(QWidget* parent)
    : QWidget(parent)
{
    Fenetre::PreparerSecondaire(this, "Apropos2", Geometrie::Taille(5325, 2625));
    Form_Load();
}

void Apropos2::Form_Load()
{
}
