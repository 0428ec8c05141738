#include "windows/Regles1.h"

#include "windows/Fenetre.h"
#include "windows/Geometrie.h"

Regles1::Regles1(QWidget* parent)
    : QWidget(parent)
{
    Fenetre::PreparerSecondaire(this, "Regles1", Geometrie::Taille(4680, 3090));
    Fenetre::PeindreEnVert(this);
    Form_Load();
}

void Regles1::Form_Load()
{
}
