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

// Reports open inside reports: a lookup that fails while a report is being
// composed, or another operation that fails while a report's download lets
// events through. Past this depth a failure is dropped rather than shown, so
// that a fault in the reporting itself cannot loop.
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
        bug1 + QString::number(static_cast<qint16>(echec.numero())),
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
    const QString bug = QStringLiteral("Erreur n°") + QString::number(static_cast<qint16>(echec.numero()))
        + QStringLiteral("<br />Description : ") + echec.description()
        + QStringLiteral("<br />Source : ") + echec.source()
        + QStringLiteral("<br />ID : ") + QString::number(id)
        + QStringLiteral("<br />Version : ") + version();
    return LireIni(fichier, SectionRapport, QStringLiteral("Url"))
        + QStringLiteral("?acces=") + encoder(LireIni(fichier, SectionRapport, QStringLiteral("Acces")))
        + QStringLiteral("&prog=") + encoder(QStringLiteral("Vobi v2"))
        + QStringLiteral("&bug=") + encoder(bug);
}

void Fonctions::RapportErreur(qint16 id, const Echec& echec)
{
    if (profondeur >= ProfondeurMax)
        return;
    ++profondeur;
    // Nothing may leave a report: it runs at the edge of a guard, often
    // inside a Qt event handler.
    try {
        const QString message = MessageRapport(id, echec);
        const QString titre = TexteLangue(SectionMain, QStringLiteral("MsgErreur")) + QStringLiteral(" [BUG]");
        const auto reponse = Plateforme::active().boiteMessage(message, titre, Plateforme::Boutons::OuiNon, Plateforme::Icone::Erreur);
        if (reponse == Plateforme::Reponse::Oui)
            Telecharger(UrlRapport(id, echec), CheminProgramme(QStringLiteral("erreur.txt")));
    } catch (...) {
        // A report that fails is dropped: there is no one left to tell.
    }
    --profondeur;
}
