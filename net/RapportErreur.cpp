#include "net/RapportErreur.h"

#include "files/Cp1252.h"
#include "files/Profil.h"
#include "game/Config.h"
#include "game/Metadonnees.h"
#include "net/Telecharger.h"
#include "platform/Plateforme.h"

#include <QDir>

#include <algorithm>
#include <utility>

namespace {

const QString SectionMain = QStringLiteral("Vrel - Vobi - Main");
const QString SectionRapport = QStringLiteral("Vrel - Vobi - Rapport");

// A failure can be raised while a report runs. Until its box is answered,
// that is the report's own doing (a text lookup that fails reports on its
// own, through LireIni's guard): the first such failure is shown in a report
// of its own, inside this one, and the others are dropped. While the report
// is sent, its download handles events, and another operation that fails
// then is reported inside it all the same. A report inside another reports
// nothing of its own, whatever fails while it is composed or sent: one
// failure gives at most two boxes. Anything raised inside RapportErreur is
// caught at its edge: it runs where a guard already holds a failure, and
// there is no one left to tell.
int profondeur = 0;
bool interieurDonne = false;  // the outer report has had its inner one
bool envoiExterieur = false;  // the outer report is being sent

bool accepter()
{
    if (profondeur == 0)
        return true;
    if (profondeur > 1)
        return false;
    if (envoiExterieur)
        return true;
    return !std::exchange(interieurDonne, true);
}

// The answer of the report server is stored and never read: a few KiB is
// plenty. Rapport.cfg's "TailleMax", in bytes, may raise it.
constexpr qint64 TailleReponseMax = 16 * 1024;

qint64 tailleReponse(const QString& fichier)
{
    bool nombre = false;
    const qint64 taille = Fonctions::LireIni(fichier, SectionRapport, QStringLiteral("TailleMax")).trimmed().toLongLong(&nombre);
    return nombre ? std::max(taille, TailleReponseMax) : TailleReponseMax;
}

// What a report shows and sends of a failure: one line, no longer than a few
// hundred characters, the user's home folder never written out. The raising
// code names files by their name already; this catches what it did not.
constexpr qsizetype LongueurDescription = 400;

QString confidentiel(QString texte)
{
    const QString maison = QDir::cleanPath(QDir::homePath());
    if (maison.size() > 1) {
#ifdef Q_OS_WIN
        const Qt::CaseSensitivity casse = Qt::CaseInsensitive;
#else
        const Qt::CaseSensitivity casse = Qt::CaseSensitive;
#endif
        texte.replace(maison, QStringLiteral("~"), casse);
        texte.replace(QDir::toNativeSeparators(maison), QStringLiteral("~"), casse);
    }
    return Erreurs::extrait(texte, LongueurDescription);
}

QString version()
{
    return QStringLiteral("%1.%2.0.%3").arg(Metadonnees::VersionMajeure).arg(Metadonnees::VersionMineure).arg(Metadonnees::Revision);
}

QString encoder(const QString& valeur)
{
    return QString::fromLatin1(Cp1252::encoder(valeur).toPercentEncoding());
}

} // namespace

QString Fonctions::MessageRapport(qint16 id, const Echec& echec)
{
    const QString bug1 = TexteLangue(SectionMain, QStringLiteral("Bug1"));
    const QString bug2 = TexteLangue(SectionMain, QStringLiteral("Bug2"));
    const QString bug3 = TexteLangue(SectionMain, QStringLiteral("Bug3"));
    const QString bug4 = TexteLangue(SectionMain, QStringLiteral("Bug4"));
    const QString bug5 = TexteLangue(SectionMain, QStringLiteral("Bug5"));
    return QStringList {
        bug1 + QString::number(echec.numero()),
        bug2 + confidentiel(echec.description()),
        bug3 + confidentiel(echec.source()),
        QStringLiteral("ID : ") + QString::number(id),
        bug4,
        QString(),
        bug5,
    }.join(QLatin1String("\r\n"));
}

QString Fonctions::UrlRapport(qint16 id, const Echec& echec)
{
    const QString fichier = CheminProgramme(QStringLiteral("Rapport.cfg"));
    const QString bug = QStringLiteral("Erreur n°") + QString::number(echec.numero())
        + QStringLiteral("<br />Description : ") + confidentiel(echec.description())
        + QStringLiteral("<br />Source : ") + confidentiel(echec.source())
        + QStringLiteral("<br />ID : ") + QString::number(id)
        + QStringLiteral("<br />Version : ") + version();
    return LireIni(fichier, SectionRapport, QStringLiteral("Url"))
        + QStringLiteral("?acces=") + encoder(LireIni(fichier, SectionRapport, QStringLiteral("Acces")))
        + QStringLiteral("&prog=") + encoder(QStringLiteral("Vobi v2"))
        + QStringLiteral("&bug=") + encoder(bug);
}

void Fonctions::RapportErreur(qint16 id, const Echec& echec) noexcept
{
    if (!accepter())
        return;
    const bool exterieur = profondeur == 0;
    if (exterieur) {
        interieurDonne = false;
        envoiExterieur = false;
    }
    ++profondeur;
    try {
        // A copy: the caught failure must stay what this report shows and
        // sends, whatever runs while the box is open.
        const Echec signale = echec;
        const QString message = MessageRapport(id, signale);
        const QString titre = TexteLangue(SectionMain, QStringLiteral("MsgErreur")) + QStringLiteral(" [BUG]");
        const auto reponse = Plateforme::active().boiteMessage(message, titre, Plateforme::Boutons::OuiNon, Plateforme::Icone::Erreur);
        // The player has seen this report: its own failures go unshown now.
        if (exterieur)
            interieurDonne = true;
        if (reponse == Plateforme::Reponse::Oui) {
            const QString url = UrlRapport(id, signale);
            const qint64 taille = tailleReponse(CheminProgramme(QStringLiteral("Rapport.cfg")));
            if (exterieur)
                envoiExterieur = true;
            Telecharger(url, CheminProgramme(QStringLiteral("erreur.txt")), taille);
        }
    } catch (...) {
    }
    if (exterieur)
        envoiExterieur = false;
    --profondeur;
}
