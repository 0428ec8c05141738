#pragma once

#include <QByteArray>
#include <QString>

// The text a PDF of Qt's writer shows: each glyph of its content streams
// through the ToUnicode map of the font in use, in the order drawn.
QString textePdf(const QByteArray& pdf);
