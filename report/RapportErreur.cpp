#include "report/RapportErreur.h"

#include "base/Cp1252.h"
#include "base/DossierProgramme.h"
#include "base/Garde.h"
#include "base/Sections.h"
#include "base/Version.h"
#include "files/Profil.h"
#include "net/Telecharger.h"
#include "platform/Plateforme.h"

#include <QDir>

#include <algorithm>
#include <utility>

namespace {

// The answer of the report server is stored and never read: a few KiB is
// plenty. Rapport.cfg's "TailleMax", in bytes, may raise it.
constexpr qint64 TailleReponseMax = 16 * 1024;

qint64 tailleReponse(const QString& fichier)
{
    bool nombre = false;
    const qint64 taille = Fonctions::LireIni(fichier, Sections::Rapport, QStringLiteral("TailleMax")).trimmed().toLongLong(&nombre);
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

QString encoder(const QString& valeur)
{
    return QString::fromLatin1(Cp1252::encoder(valeur).toPercentEncoding());
}

} // namespace

RapportErreur::RapportErreur(Plateforme& plateforme, const FichierLangue& langue, const DossierProgramme& programme, Reseau& reseau)
    : m_plateforme(plateforme)
    , m_langue(langue)
    , m_programme(programme)
    , m_reseau(reseau)
{
}

void RapportErreur::installer()
{
    Garde::installerRapport([this](IdRapport id, const Echec& echec) { (*this)(id, echec); });
    m_installe = true;
}

RapportErreur::~RapportErreur()
{
    if (m_installe)
        Garde::installerRapport({});
}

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
bool RapportErreur::accepter()
{
    if (m_profondeur == 0)
        return true;
    if (m_profondeur > 1)
        return false;
    if (m_envoiExterieur)
        return true;
    return !std::exchange(m_interieurDonne, true);
}

QString RapportErreur::messageRapport(IdRapport id, const Echec& echec) const
{
    const FichierLangue& langue = m_langue;
    const QString bug1 = langue.TexteLangue(Sections::Main, QStringLiteral("Bug1"));
    const QString bug2 = langue.TexteLangue(Sections::Main, QStringLiteral("Bug2"));
    const QString bug3 = langue.TexteLangue(Sections::Main, QStringLiteral("Bug3"));
    const QString bug4 = langue.TexteLangue(Sections::Main, QStringLiteral("Bug4"));
    const QString bug5 = langue.TexteLangue(Sections::Main, QStringLiteral("Bug5"));
    return QStringList {
        bug1 + QString::number(echec.numero()),
        bug2 + confidentiel(echec.description()),
        bug3 + confidentiel(echec.source()),
        QStringLiteral("ID : ") + QString::number(qint16(id)),
        bug4,
        QString(),
        bug5,
    }.join(QLatin1String("\r\n"));
}

QString RapportErreur::urlRapport(IdRapport id, const Echec& echec) const
{
    const QString fichier = m_programme.chemin(QStringLiteral("Rapport.cfg"));
    const QString bug = QStringLiteral("Erreur n°") + QString::number(echec.numero())
        + QStringLiteral("<br />Description : ") + confidentiel(echec.description())
        + QStringLiteral("<br />Source : ") + confidentiel(echec.source())
        + QStringLiteral("<br />ID : ") + QString::number(qint16(id))
        + QStringLiteral("<br />Version : ") + Version::programme();
    return Fonctions::LireIni(fichier, Sections::Rapport, QStringLiteral("Url"))
        + QStringLiteral("?acces=") + encoder(Fonctions::LireIni(fichier, Sections::Rapport, QStringLiteral("Acces")))
        + QStringLiteral("&prog=") + encoder(QStringLiteral("Vobi v2"))
        + QStringLiteral("&bug=") + encoder(bug);
}

void RapportErreur::operator()(IdRapport id, const Echec& echec) noexcept
{
    if (!accepter())
        return;
    const bool exterieur = m_profondeur == 0;
    if (exterieur) {
        m_interieurDonne = false;
        m_envoiExterieur = false;
    }
    ++m_profondeur;
    try {
        // A copy: the caught failure must stay what this report shows and
        // sends, whatever runs while the box is open.
        const Echec signale = echec;
        const QString message = messageRapport(id, signale);
        const QString titre = m_langue.TexteLangue(Sections::Main, QStringLiteral("MsgErreur")) + QStringLiteral(" [BUG]");
        const auto reponse = m_plateforme.boiteMessage(message, titre, Plateforme::Boutons::OuiNon, Plateforme::Icone::Erreur);
        // The player has seen this report: its own failures go unshown now.
        if (exterieur)
            m_interieurDonne = true;
        if (reponse == Plateforme::Reponse::Oui) {
            const QString url = urlRapport(id, signale);
            const qint64 taille = tailleReponse(m_programme.chemin(QStringLiteral("Rapport.cfg")));
            if (m_differer) {
                m_differes.append({ url, taille });
            } else {
                if (exterieur)
                    m_envoiExterieur = true;
                envoyer({ url, taille });
            }
        }
    } catch (...) {
    }
    if (exterieur)
        m_envoiExterieur = false;
    --m_profondeur;
}

void RapportErreur::envoyer(const Envoi& envoi)
{
    Fonctions::Telecharger(m_reseau, envoi.url, m_programme.chemin(QStringLiteral("erreur.txt")), envoi.tailleMax);
}

void RapportErreur::differerEnvois()
{
    m_differer = true;
}

// The reports that waited are sent as an outer report is: a failure
// meanwhile is reported inside them. Inside a report, they are sent as that
// report's own.
void RapportErreur::envoyerDifferes()
{
    m_differer = false;
    const bool exterieur = m_profondeur == 0;
    ++m_profondeur;
    if (exterieur) {
        m_interieurDonne = true;
        m_envoiExterieur = true;
    }
    while (!m_differes.isEmpty()) {
        try {
            envoyer(m_differes.takeFirst());
        } catch (...) {
        }
    }
    if (exterieur)
        m_envoiExterieur = false;
    --m_profondeur;
}
