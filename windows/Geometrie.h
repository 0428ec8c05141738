#pragma once

#include <QRect>

// Layouts are designed in twips: 15 twips make one pixel at 96 dots per inch.
// Qt scales the pixels on high-density screens.
namespace Geometrie {

constexpr int pixels(int twips)
{
    return (twips * 2 + 15) / 30;  // nearest pixel
}

constexpr QRect rect(int gauche, int haut, int largeur, int hauteur)
{
    return QRect(pixels(gauche), pixels(haut), pixels(largeur), pixels(hauteur));
}

constexpr QSize taille(int largeur, int hauteur)
{
    return QSize(pixels(largeur), pixels(hauteur));
}

} // namespace Geometrie
