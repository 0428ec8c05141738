/*
 * Converts between Windows-1252 bytes and text one unit per byte. Decoding passes bytes below 0x80
 * and from 0xA0 up unchanged, and looks the 32 bytes 0x80 to 0x9F up in a table. Encoding reverses
 * that by searching the same table, and representable checks a round trip through both.
 */
#include "base/Cp1252.h"

#include <array>

namespace {

constexpr std::array<char16_t, 32> tableC1 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char versOctet(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // Table index i stands for byte 0x80 + i, so a match at index 3 gives byte 0x83.
    for (std::size_t i = 0; i < tableC1.size(); ++i) {
        if (tableC1[i] == c)
            return static_cast<char>(0x80 + i);
    }
    // The '?' makes representable answer false, since it decodes back to a different character;
    // each UTF-16 unit is encoded on its own, so a character outside the BMP gives two.
    return '?';
}

} // namespace

QString Cp1252::decoder(QByteArrayView octets)
{
    // One UTF-16 unit per byte, so the text is exactly as long as the input and every slot gets
    // written.
    QString texte(octets.size(), Qt::Uninitialized);
    QChar* sortie = texte.data();
    for (char octet : octets) {
        const auto u = static_cast<unsigned char>(octet);
        *sortie++ = QChar(u >= 0x80 && u < 0xA0 ? tableC1[u - 0x80] : char16_t(u));
    }
    return texte;
}

QByteArray Cp1252::encoder(const QString& texte)
{
    QByteArray octets(texte.size(), Qt::Uninitialized);
    char* sortie = octets.data();
    for (QChar c : texte)
        *sortie++ = versOctet(c.unicode());
    return octets;
}

bool Cp1252::representable(const QString& texte)
{
    return decoder(encoder(texte)) == texte;
}
