// The numeric value of any text, and the checks of the player's picks.
#include "files/Cp1252.h"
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
    const Tirage::Verdict verdict = Tirage::VerifierChoix(choix);
    if (verdict == Tirage::Verdict::Valide) {
        for (const QString& c : choix) {
            const double v = Fonctions::ValeurNumerique(c);
            if (v < 1 || v > 49 || v != std::floor(v))
                __builtin_trap();
        }
    }
    Tirage::CompterCorrespondances(choix, choix);
    return 0;
}
