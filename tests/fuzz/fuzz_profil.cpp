// Any bytes as a profile file, with a section and a key taken from the input.
#include "base/Cp1252.h"
#include "files/Profil.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const QByteArray octets(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    // First line: "section|key"; the rest is the file.
    const qsizetype finLigne = octets.indexOf('\n');
    const QByteArray entete = finLigne < 0 ? QByteArray() : octets.first(finLigne);
    const qsizetype barre = entete.indexOf('|');
    const QString section = Cp1252::decoder(barre < 0 ? entete : entete.first(barre));
    const QString cle = barre < 0 ? QString() : Cp1252::decoder(entete.sliced(barre + 1));
    const QString valeur = Profil::chercherIni(octets, section, cle);
    if (valeur.size() > 1023)
        __builtin_trap();
    Profil::appliquerCrlf(valeur);
    if (Cp1252::decoder(Cp1252::encoder(valeur)).size() != valeur.size())
        __builtin_trap();
    return 0;
}
