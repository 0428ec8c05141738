#include "windows/Stat.h"

#include "windows/Fenetre.h"
#include "windows/Geometrie.h"

Stat::Stat(QWidget* parent)
    : QWidget(parent)
{
    Fenetre::PreparerSecondaire(this, "Stat", Geometrie::Taille(7710, 1590));
    Fenetre::PeindreEnVert(this);
    Form_Load();
}

void Stat::Form_Load()
{
}
