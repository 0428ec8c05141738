#include "tests/support/Pdf.h"

#include <QHash>
#include <QRegularExpression>

// The text a PDF of Qt's writer shows: each glyph of its content streams
// through the ToUnicode map of the font in use, in the order drawn.
QString textePdf(const QByteArray& pdf)
{
    // Each object's dictionary and its stream, inflated.
    QHash<int, QByteArray> dictionnaires, flux;
    static const QRegularExpression objet(QStringLiteral("(\\d+) 0 obj"));
    for (auto it = objet.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype debut = m.capturedEnd();
        const qsizetype fin = pdf.indexOf("endobj", debut);
        const QByteArray corps = pdf.mid(debut, fin - debut);
        const qsizetype s = corps.indexOf("stream");
        dictionnaires.insert(m.captured(1).toInt(), s < 0 ? corps : corps.left(s));
        if (s >= 0) {
            QByteArray donnees = corps.mid(s + 7, corps.lastIndexOf("endstream") - s - 7);
            if (corps.left(s).contains("/FlateDecode"))
                donnees = qUncompress(QByteArray::fromHex("00100000") + donnees);
            flux.insert(m.captured(1).toInt(), donnees);
        }
    }
    // Each font's name to its map from codes to text.
    QHash<QString, QHash<uint, QString>> polices;
    static const QRegularExpression ressource(QStringLiteral("/(F\\d+) (\\d+) 0 R"));
    static const QRegularExpression versTexte(QStringLiteral("/ToUnicode (\\d+) 0 R"));
    static const QRegularExpression plage(QStringLiteral("<([0-9A-Fa-f]+)> <([0-9A-Fa-f]+)> \\[([^\\]]*)\\]"));
    static const QRegularExpression hexa(QStringLiteral("<([0-9A-Fa-f]+)>"));
    for (auto it = ressource.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QRegularExpressionMatch carte = versTexte.match(QString::fromLatin1(dictionnaires.value(m.captured(2).toInt())));
        QHash<uint, QString>& codes = polices[m.captured(1)];
        for (auto p = plage.globalMatch(QString::fromLatin1(flux.value(carte.captured(1).toInt()))); p.hasNext();) {
            const QRegularExpressionMatch r = p.next();
            uint code = r.captured(1).toUInt(nullptr, 16);
            for (auto u = hexa.globalMatch(r.captured(3)); u.hasNext(); ++code)
                codes.insert(code, QString(QChar(char16_t(u.next().captured(1).toUInt(nullptr, 16)))));
        }
    }
    QString texte;
    static const QRegularExpression operation(QStringLiteral("/(F\\d+) [0-9.]+ Tf|<([0-9A-Fa-f]+)> Tj"));
    for (const QByteArray& contenu : flux) {
        QString police;
        for (auto it = operation.globalMatch(QString::fromLatin1(contenu)); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (!m.captured(1).isEmpty()) {
                police = m.captured(1);
                continue;
            }
            for (qsizetype i = 0; i + 4 <= m.captured(2).size(); i += 4)
                texte += polices.value(police).value(m.captured(2).mid(i, 4).toUInt(nullptr, 16));
        }
    }
    // A blank's glyph is also a tab's, which the map may give instead.
    return texte.replace(QLatin1Char('\t'), QLatin1Char(' '));
}
