// Any bytes as "Update.cfg": what it tells, or a failure that the update
// check reports; never anything else.
#include "base/Cp1252.h"
#include "base/Echec.h"
#include "net/VerifMaj.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const QString texte = Cp1252::decoder(QByteArrayView(reinterpret_cast<const char*>(donnees), qsizetype(taille)));
    const QStringList lignes = VerifMaj::lignes(texte);
    for (const QString& ligne : lignes) {
        if (ligne.contains(u'\r'))
            __builtin_trap();
    }
    // The lines and their endings make up the whole text.
    qsizetype longueur = texte.count(u'\r') + texte.count(QLatin1String("\r\n"));
    for (const QString& ligne : lignes)
        longueur += ligne.size();
    if (longueur != texte.size() || lignes.isEmpty() != texte.isEmpty())
        __builtin_trap();

    try {
        const VerifMaj::Reglages reglages = VerifMaj::lireReglages(texte);
        if (lignes.size() < 2 || reglages.url != lignes[0].sliced(4) || reglages.fichierVersion != lignes[1].sliced(5))
            __builtin_trap();
    } catch (const Echec& echec) {
        if (echec.numero() != Erreurs::EntreeSortie && echec.numero() != Erreurs::AppelIncorrect)
            __builtin_trap();
    }
    return 0;
}
