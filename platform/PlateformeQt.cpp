/*
 * Carries out Plateforme on a Qt widget application, leaving starts, the Windows address opener
 * and process matters to Systeme. Message boxes are built with QMessageBox, their captions taken
 * from the function given at construction. Windows are marked with a dynamic property, which
 * marquer sets and which marquee and fenetresChargees read back.
 */
#include "platform/PlateformeQt.h"

#include "base/Echec.h"
#include "platform/Systeme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>
#include <QWidget>

#include <cstdlib>

namespace {

// marquer and marquee must use this same name, or marked windows would not be found.
const char* const ProprieteFenetre = "fenetreDuProgramme";

// The buttons speak the player's language where they are given a caption;
// without one they keep the toolkit's own, never an empty caption.
void nommerBouton(QMessageBox& boite, QMessageBox::StandardButton bouton, const QString& texte)
{
    // Called only after setStandardButtons has added that button, so button() finds it.
    if (!texte.isEmpty())
        boite.button(bouton)->setText(texte);
}

} // namespace

void Plateforme::marquer(QWidget* fenetre)
{
    fenetre->setProperty(ProprieteFenetre, true);
}

bool Plateforme::marquee(const QWidget* fenetre)
{
    // An unmarked widget has no such property; the invalid value converts to false.
    return fenetre->property(ProprieteFenetre).toBool();
}

PlateformeQt::PlateformeQt(std::function<Legendes()> legendes)
    : m_legendes(std::move(legendes))
{
}

Plateforme::Reponse PlateformeQt::boiteMessage(const QString& texte, const QString& titre, Boutons boutons, Icone icone)
{
    QMessageBox boite;
    boite.setWindowTitle(titre);
    boite.setTextFormat(Qt::PlainText);
    // A copy, since texte is const; only CR LF pairs are turned into LF, a lone CR is left as it
    // is.
    boite.setText(QString(texte).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    switch (icone) {
    case Icone::Aucune: boite.setIcon(QMessageBox::NoIcon); break;
    case Icone::Erreur: boite.setIcon(QMessageBox::Critical); break;
    case Icone::Information: boite.setIcon(QMessageBox::Information); break;
    }
    // Without a caption function every caption is empty and the toolkit's own are kept.
    const Legendes legendes = m_legendes ? m_legendes() : Legendes {};
    if (boutons == Boutons::OuiNon) {
        boite.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Enter picks Yes, while Escape or closing the box picks No.
        boite.setDefaultButton(QMessageBox::Yes);
        boite.setEscapeButton(QMessageBox::No);
        nommerBouton(boite, QMessageBox::Yes, legendes.oui);
        nommerBouton(boite, QMessageBox::No, legendes.non);
    } else {
        boite.setStandardButtons(QMessageBox::Ok);
        nommerBouton(boite, QMessageBox::Ok, legendes.ok);
    }
    const int choix = boite.exec();
    // An Ok box answers Ok however it was closed.
    if (boutons == Boutons::Ok)
        return Reponse::Ok;
    // Any result other than Yes, closing the box included, answers Non.
    return choix == QMessageBox::Yes ? Reponse::Oui : Reponse::Non;
}

void PlateformeQt::lancer(const QString& programme, Style style)
{
    if (!Systeme::lancerProgramme(programme, style == Style::MinimiseAvecFocus))
        Echec::lever(Erreurs::FichierIntrouvable, QStringLiteral("Plateforme"), Erreurs::nomFichier(programme));
}

void PlateformeQt::ouvrirAdresse(const QString& adresse)
{
#ifdef Q_OS_WIN
    if (!Systeme::lancerCommande(QStringLiteral("explorer ") + adresse, true))
        Echec::lever(Erreurs::FichierIntrouvable, QStringLiteral("Plateforme"), QStringLiteral("explorer"));
#else
    // A platform plugin without the desktop's services (offscreen, a frame
    // buffer) leaves the desktop's own opener.
    if (!QDesktopServices::openUrl(QUrl(adresse)) && !QProcess::startDetached(QStringLiteral("xdg-open"), { adresse }))
        Echec::lever(Erreurs::FichierIntrouvable, QStringLiteral("Plateforme"), Erreurs::extrait(adresse));
#endif
}

Plateforme::MiseAJour PlateformeQt::modeMiseAJour(const QString& dossierProgramme) const
{
#ifdef Q_OS_WIN
    Q_UNUSED(dossierProgramme);
    return MiseAJour::Programme;
#else
    // Worked example: "/usr/bin/../share" cleans to "/usr/share/", which is a package; "/usr"
    // becomes "/usr/" and counts too; "/usr/local" becomes "/usr/local/" and gets the web page;
    // the added slash stops "/usrx" from matching.
    const QString dossier = QDir::cleanPath(dossierProgramme) + QLatin1Char('/');
    if (dossier.startsWith(QLatin1String("/usr/")) && !dossier.startsWith(QLatin1String("/usr/local/")))
        return MiseAJour::Paquet;
    return MiseAJour::PageWeb;
#endif
}

void PlateformeQt::terminerImmediatement()
{
    // std::_Exit runs no atexit handler or static destructor and flushes no stdio buffer; the exit
    // status is 0.
    std::_Exit(0);
}

void PlateformeQt::traiterEvenements()
{
    // Handles the events already waiting and returns, without waiting for new ones.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QList<QWidget*> PlateformeQt::fenetresChargees()
{
    QList<QWidget*> fenetres;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // A marked window that is hidden is left out of the list.
        if (marquee(w) && w->isVisible())
            fenetres.append(w);
    }
    return fenetres;
}
