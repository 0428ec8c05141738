/*
 * Builds the language chooser as a secondary window of a fixed size, paints it, then runs
 * Form_Load.
 */
#include "lang/Langueform.h"

#include "game/Main.h"
#include "windows/Fenetre.h"
#include "windows/Geometrie.h"

Langueform::Langueform(Main& principale, QWidget* parent)
    : QWidget(parent)
    , m_main(principale)
{
    Fenetre::PreparerSecondaire(this, "Langueform", Geometrie::Taille(1620, 2670));
    Fenetre::PeindreEnVert(this);
    Form_Load();
}

void Langueform::Form_Load()
{
}
