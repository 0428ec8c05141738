// Any bytes as a format file: a refusal that names its field, or a format
// whose tiers are all within reach and whose law sums to one. Nothing else
// may leave the reader.
#include "lottery/Cotes.h"
#include "lottery/FichierFormat.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const QByteArray octets(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    Format f;
    try {
        f = FichierFormat::lire(octets, QStringLiteral("fuzz.json"));
    } catch (const FichierFormat::Refus& r) {
        // Only what is wrong with the file as a whole goes without a field.
        const bool entier = r.probleme() == FichierFormat::Probleme::PasJson || r.probleme() == FichierFormat::Probleme::PasObjet
            || r.probleme() == FichierFormat::Probleme::TropGrand;
        if (r.champ().isEmpty() && !entier)
            __builtin_trap();
        return 0;
    }
    if (f.paliers.isEmpty() || f.paliers.size() > FichierFormat::PaliersMax || f.principal.taille > FichierFormat::TailleTambourMax)
        __builtin_trap();
    const Cotes::Table table = Cotes::calculer(f);
    Exact::Fraction somme = table.aucun;
    for (const Exact::Fraction& p : table.paliers) {
        if (p.estNulle())
            __builtin_trap();
        somme += p;
    }
    if (!(somme == Exact::Fraction(1)))
        __builtin_trap();
    // The reader has checked that the defaults stay within exact arithmetic.
    Cotes::esperance(f, table);
    Cotes::esperance(f, table, { {}, true, {} });
    return 0;
}
