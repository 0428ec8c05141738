#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Windows-1252, the 8-bit code page of every text file the program reads or
// writes. Every byte value decodes: the five bytes the code page leaves
// undefined map to the C1 control of the same value, as Windows does.
namespace Cp1252 {
QString decoder(QByteArrayView octets);
// Characters outside the code page become '?'.
QByteArray encoder(const QString& texte);
// Whether every character of the text has a byte of its own, so that it
// reads back exactly.
bool representable(const QString& texte);
}
