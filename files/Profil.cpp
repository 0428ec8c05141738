#include "files/Profil.h"

#include "files/Cp1252.h"
#include "game/Config.h"
#include "net/RapportErreur.h"

#include <QFile>

namespace {

constexpr qsizetype LongueurMax = 1023;

bool estBlanc(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView sansBlancs(QByteArrayView v)
{
    while (!v.isEmpty() && estBlanc(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && estBlanc(v.back()))
        v.chop(1);
    return v;
}

bool memeNom(QByteArrayView octets, const QString& nom)
{
    // Cheap refusal before decoding: names differ in length in most lines.
    if (octets.size() != nom.size())
        return false;
    return QString::compare(Cp1252::decoder(octets), nom, Qt::CaseInsensitive) == 0;
}

} // namespace

QString Fonctions::ChercherIni(const QByteArray& contenu, const QString& section, const QString& cle)
{
    bool dansSection = false;
    qsizetype debut = 0;
    const qsizetype fin = contenu.size();
    while (debut < fin) {
        qsizetype finLigne = contenu.indexOf('\n', debut);
        if (finLigne < 0)
            finLigne = fin;
        QByteArrayView ligne(contenu.constData() + debut, finLigne - debut);
        debut = finLigne + 1;
        if (ligne.endsWith('\r'))
            ligne.chop(1);
        ligne = sansBlancs(ligne);
        if (ligne.isEmpty())
            continue;

        if (ligne.front() == '[') {
            qsizetype fermante = ligne.indexOf(']');
            QByteArrayView nom = ligne.sliced(1, (fermante < 0 ? ligne.size() : fermante) - 1);
            if (dansSection)
                return {};  // only the first section of that name is searched
            dansSection = memeNom(sansBlancs(nom), section);
            continue;
        }
        if (!dansSection)
            continue;

        const qsizetype egal = ligne.indexOf('=');
        if (egal < 0 || !memeNom(sansBlancs(ligne.first(egal)), cle))
            continue;

        QByteArrayView valeur = sansBlancs(ligne.sliced(egal + 1));
        if (valeur.size() >= 2 && (valeur.front() == '"' || valeur.front() == '\'')
            && valeur.back() == valeur.front())
            valeur = valeur.sliced(1, valeur.size() - 2);
        return Cp1252::decoder(valeur.first(qMin(valeur.size(), LongueurMax)));
    }
    return {};
}

QString Fonctions::LireIni(const QString& fichier, const QString& section, const QString& cle)
{
    QString valeur;
    Garde(23, [&] {
        if (fichier.isEmpty())
            return;
        QFile f(fichier);
        if (!f.open(QIODevice::ReadOnly))
            return;  // a missing or unreadable file reads as empty
        valeur = ChercherIni(f.readAll(), section, cle);
    });
    return valeur;
}

QString Fonctions::AppliquerCrlf(QString texte)
{
    return texte.replace(QLatin1String("%CRLF%"), QLatin1String("\r\n"), Qt::CaseSensitive);
}

QString Fonctions::TexteLangue(const QString& section, const QString& cle)
{
    return AppliquerCrlf(LireIni(FichierLangue, section, cle));
}
