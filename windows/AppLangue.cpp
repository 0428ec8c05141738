// The language texts of the main window and its menus.
#include "windows/Main.h"

#include "base/Garde.h"
#include "windows/Fenetre.h"
#include "windows/Simulation1.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

// A caption as a screen reader should speak it: the "&" that marks the
// access key goes, a doubled "&&" stays as one "&".
QString sansEsperluettes(const QString& texte)
{
    QString resultat;
    resultat.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (texte[i] == u'&' && ++i == texte.size())
            break;
        resultat.append(texte[i]);
    }
    return resultat;
}

void titrer(QMenu* menu, const QString& titre)
{
    menu->setTitle(titre);
    // Left alone, a popup menu is spoken by its window title, which is empty.
    menu->setAccessibleName(sansEsperluettes(titre));
}

} // namespace

void Main::AppLangue()
{
    Garde::operation(IdRapport::AppLangue, [this] {
        Label1->setText(texte(QStringLiteral("Valeurs")));
        // A screen reader speaks a box's name and description, never its
        // tooltip alone: the tooltip names the pick, the rule describes it.
        const QString regle = texte(QStringLiteral("IncVal"));
        for (int i = 0; i < 7; ++i) {
            const QString bulle = texte(QStringLiteral("Nb%1").arg(i + 1));
            Text1(i)->setToolTip(bulle);
            Text1(i)->setAccessibleName(bulle);
            Text1(i)->setAccessibleDescription(regle);
        }
        Command1->setText(texte(QStringLiteral("Tirer")));
        const QString resultat = texte(QStringLiteral("TitreResult"));
        for (int i = 0; i < 7; ++i) {
            Text1(7 + i)->setText(texte(QStringLiteral("Resultat%1").arg(i + 1)));
            Text1(7 + i)->setAccessibleName(QStringLiteral("%1 %2").arg(resultat).arg(i + 1).trimmed());
            Fenetre::ajuster(Text1(7 + i), { Text1(7 + i)->text(), QStringLiteral("49") });
        }
        Fenetre::ajusterTextes(this);

        titrer(Fichiers, texte(QStringLiteral("MenuFichiers")));
        titrer(Options, texte(QStringLiteral("MenuOptions")));
        titrer(Aide, texte(QStringLiteral("MenuAide")));
        Quitter->setText(texte(QStringLiteral("Quitter")));
        Langue2->setText(texte(QStringLiteral("Langues")));
        OptUpdate->setText(texte(QStringLiteral("UpdateAtStart")));
        Statistique->setText(texte(QStringLiteral("Statistiques")));
        Affichestat->setText(texte(QStringLiteral("StatsAtStart")));
        Maj->setText(texte(QStringLiteral("Update")));
        mnu_don->setText(texte(QStringLiteral("Don")));
        Regles->setText(texte(QStringLiteral("Regles")));
        Apropos->setText(texte(QStringLiteral("Apropos")));
        mnu_simulation->setText(texte(QStringLiteral("Simulation")));
        // The open simulation window takes the new texts whole, results kept.
        if (m_simulation)
            m_simulation->Form_Load();
    });
}
