#include "files/Profil.h"

#include "base/Cp1252.h"
#include "base/DossierProgramme.h"
#include "base/Garde.h"
#include "base/Sections.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr qsizetype LongueurMax = 1023;

bool estBlanc(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

QByteArrayView sansBlancs(QByteArrayView v)
{
    while (!v.isEmpty() && estBlanc(v.front()))
        v = v.sliced(1);
    while (!v.isEmpty() && estBlanc(v.back()))
        v.chop(1);
    return v;
}

// Around a name asked for, only spaces are dropped: a tab or any other
// blank stays part of it, and such a name then matches no line.
QString sansEspaces(const QString& nom)
{
    qsizetype debut = 0;
    qsizetype fin = nom.size();
    while (debut < fin && nom[debut] == QLatin1Char(' '))
        ++debut;
    while (fin > debut && nom[fin - 1] == QLatin1Char(' '))
        --fin;
    return nom.sliced(debut, fin - debut);
}

bool memeNom(QByteArrayView octets, const QString& nom)
{
    // Cheap refusal before decoding: names differ in length in most lines.
    if (octets.size() != nom.size())
        return false;
    return QString::compare(Cp1252::decoder(octets), nom, Qt::CaseInsensitive) == 0;
}

// Hands the lines of a device to `traiter` until it answers true or the
// bytes run out. LF, CR LF and a lone CR each end a line. A line longer than
// LigneMax is cut there (its value is cut shorter anyway); past FichierMax
// bytes the file is taken as ended, and the line the bound cuts is dropped
// unless it is cut already.
template<typename Traiter>
void lireLignes(QIODevice& source, Traiter traiter)
{
    QByteArray ligne;
    ligne.reserve(Profil::LigneMax);
    bool apresCr = false;
    qint64 lus = 0;
    char morceau[16384];
    for (;;) {
        // One byte beyond the bound tells whether the file goes on.
        const qint64 n = source.read(morceau, qMin<qint64>(sizeof morceau, Profil::FichierMax + 1 - lus));
        if (n <= 0)
            break;
        const qint64 gardes = qMin(n, Profil::FichierMax - lus);
        lus += n;
        for (qint64 i = 0; i < gardes; ++i) {
            const char c = morceau[i];
            if (c == '\n' && apresCr) {
                apresCr = false;
                continue;
            }
            apresCr = c == '\r';
            if (c == '\n' || c == '\r') {
                if (traiter(QByteArrayView(ligne)))
                    return;
                ligne.clear();
            } else if (ligne.size() < Profil::LigneMax) {
                ligne.append(c);
            }
        }
        if (lus > Profil::FichierMax) {
            if (ligne.size() >= Profil::LigneMax)
                traiter(QByteArrayView(ligne));
            return;
        }
    }
    if (!ligne.isEmpty())
        traiter(QByteArrayView(ligne));
}

} // namespace

QString Profil::chercherIni(QIODevice& source, const QString& sectionDemandee, const QString& cleDemandee)
{
    const QString section = sansEspaces(sectionDemandee);
    const QString cle = sansEspaces(cleDemandee);
    bool dansSection = false;
    QString valeur;
    lireLignes(source, [&](QByteArrayView ligne) {
        ligne = sansBlancs(ligne);
        if (ligne.isEmpty() || ligne.front() == ';')
            return false;

        if (ligne.front() == '[') {
            qsizetype fermante = ligne.indexOf(']');
            QByteArrayView nom = ligne.sliced(1, (fermante < 0 ? ligne.size() : fermante) - 1);
            if (dansSection)
                return true;  // only the first section of that name is searched
            dansSection = memeNom(sansBlancs(nom), section);
            return false;
        }
        if (!dansSection)
            return false;

        const qsizetype egal = ligne.indexOf('=');
        if (egal < 0 || !memeNom(sansBlancs(ligne.first(egal)), cle))
            return false;

        QByteArrayView v = sansBlancs(ligne.sliced(egal + 1));
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.sliced(1, v.size() - 2);
        valeur = Cp1252::decoder(v.first(qMin(v.size(), LongueurMax)));
        return true;
    });
    return valeur;
}

QString Profil::chercherIni(const QByteArray& contenu, const QString& section, const QString& cle)
{
    QBuffer tampon;
    tampon.setData(contenu);
    tampon.open(QIODevice::ReadOnly);
    return Profil::chercherIni(tampon, section, cle);
}

QString Fonctions::LireIni(const QString& fichier, const QString& section, const QString& cle)
{
    return Garde::valeur(IdRapport::LireIni, QString(), [&] {
        // Only ordinary files: opening a pipe would wait for a writer, and a
        // device may never end.
        if (fichier.isEmpty() || !QFileInfo(fichier).isFile())
            return QString();
        QFile f(fichier);
        if (!f.open(QIODevice::ReadOnly))
            return QString();  // a missing or unreadable file reads as empty
        return Profil::chercherIni(f, section, cle);
    });
}

QString Profil::appliquerCrlf(QString texte)
{
    return texte.replace(QLatin1String("%CRLF%"), QLatin1String("\r\n"), Qt::CaseSensitive);
}

void FichierLangue::deriver(const DossierProgramme& programme, const QString& langue)
{
    m_chemin = programme.fichierLangue(langue);
}

QString FichierLangue::TexteLangue(const QString& section, const QString& cle) const
{
    return Profil::appliquerCrlf(Fonctions::LireIni(m_chemin, section, cle));
}

QLocale FichierLangue::locale() const
{
    const QString nom = Fonctions::LireIni(m_chemin, Sections::Nombres, QStringLiteral("Locale"));
    return nom.isEmpty() ? QLocale() : QLocale(nom);
}
