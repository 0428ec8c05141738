// The numeric value of any text, and the checks of the player's picks.
#include "base/Cp1252.h"
#include "base/Nombre.h"
#include "game/Tirage.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const QString texte = Cp1252::decoder(QByteArrayView(reinterpret_cast<const char*>(donnees), qsizetype(taille)));
    const double valeur = Fonctions::ValeurNumerique(texte);
    if (std::isnan(valeur))
        __builtin_trap();
    const QStringList choix = texte.split(QLatin1Char(','));
    const Tirage::Choix lu = Tirage::lireChoix(choix);
    if (lu.verdict == Tirage::Verdict::Valide) {
        // Seven whole numbers from 1 to 49, read as their numeric values...
        if (choix.size() != 7)
            __builtin_trap();
        for (qsizetype i = 0; i < 7; ++i) {
            const double v = Fonctions::ValeurNumerique(choix[i]);
            if (v < 1 || v > 49 || v != std::floor(v) || lu.numeros[std::size_t(i)] != int(v))
                __builtin_trap();
        }
        // ... and all different: as a draw, each matches one.
        if (Tirage::compterCorrespondances(lu.numeros, lu.numeros) != 7)
            __builtin_trap();
    }
    return 0;
}
