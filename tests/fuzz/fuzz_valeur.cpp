// The numeric value of any text, and the checks of the player's picks.
#include "base/Cp1252.h"
#include "base/Nombre.h"
#include "game/Tirage.h"

#include <algorithm>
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
    const Tirage::Verdict verdict = Tirage::verifierChoix(choix);
    // The picks' own values as a draw: valid picks, all different, match
    // one each.
    Tirage::Numeros tires {};
    for (qsizetype i = 0; i < qMin<qsizetype>(choix.size(), 7); ++i)
        tires[i] = int(std::clamp(Fonctions::ValeurNumerique(choix[i]), -1e9, 1e9));
    const int correspondances = Tirage::compterCorrespondances(choix, tires);
    if (verdict == Tirage::Verdict::Valide) {
        for (const QString& c : choix) {
            const double v = Fonctions::ValeurNumerique(c);
            if (v < 1 || v > 49 || v != std::floor(v))
                __builtin_trap();
        }
        if (correspondances != qMin<qsizetype>(choix.size(), 7))
            __builtin_trap();
    }
    return 0;
}
