#pragma once

#include <QRect>

// Layouts are designed in twips: 15 twips make one pixel at 96 dots per inch.
// Qt scales the pixels on high-density screens.
namespace Geometrie {

constexpr int Pixels(int twips)
{
    return (twips * 2 + 15) / 30;  // nearest pixel
}

constexpr QRect Rect(int gauche, int haut, int largeur, int hauteur)
{
    return QRect(Pixels(gauche), Pixels(haut), Pixels(largeur), Pixels(hauteur));
}

constexpr QSize Taille(int largeur, int hauteur)
{
    return QSize(Pixels(largeur), Pixels(hauteur));
}

} // namespace Geometrie
