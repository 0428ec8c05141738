#include "net/RapportErreur.h"

#include "files/Cp1252.h"
#include "files/Profil.h"
#include "game/Config.h"
#include "game/Metadonnees.h"
#include "net/Telecharger.h"
#include "platform/Plateforme.h"

namespace {

const QString SectionMain = QStringLiteral("Vrel - Vobi - Main");
const QString SectionRapport = QStringLiteral("Vrel - Vobi - Rapport");

// A failure can be raised while a report runs: its text lookups report on
// their own (LireIni's guard), and while its box is open or its download
// handles events, any other operation may fail and report. Such reports nest
// inside the running one and are shown, up to this depth; past it a failure
// is dropped, so that a fault in the reporting itself cannot recurse without
// end. Anything raised inside RapportErreur is caught at its edge: it runs
// where a guard already holds a failure, and there is no one left to tell.
constexpr int ProfondeurMax = 3;
int profondeur = 0;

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
        bug2 + echec.description(),
        bug3 + echec.source(),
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
        + QStringLiteral("<br />Description : ") + echec.description()
        + QStringLiteral("<br />Source : ") + echec.source()
        + QStringLiteral("<br />ID : ") + QString::number(id)
        + QStringLiteral("<br />Version : ") + version();
    return LireIni(fichier, SectionRapport, QStringLiteral("Url"))
        + QStringLiteral("?acces=") + encoder(LireIni(fichier, SectionRapport, QStringLiteral("Acces")))
        + QStringLiteral("&prog=") + encoder(QStringLiteral("Vobi v2"))
        + QStringLiteral("&bug=") + encoder(bug);
}

void Fonctions::RapportErreur(qint16 id, const Echec& echec) noexcept
{
    if (profondeur >= ProfondeurMax)
        return;
    ++profondeur;
    try {
        // A copy: the caught failure must stay what this report shows and
        // sends, whatever runs while the box is open.
        const Echec signale = echec;
        const QString message = MessageRapport(id, signale);
        const QString titre = TexteLangue(SectionMain, QStringLiteral("MsgErreur")) + QStringLiteral(" [BUG]");
        const auto reponse = Plateforme::active().boiteMessage(message, titre, Plateforme::Boutons::OuiNon, Plateforme::Icone::Erreur);
        if (reponse == Plateforme::Reponse::Oui)
            Telecharger(UrlRapport(id, signale), CheminProgramme(QStringLiteral("erreur.txt")));
    } catch (...) {
    }
    --profondeur;
}
