// The language texts of the main window and its menus.
#include "game/Main.h"

#include "files/Profil.h"
#include "net/RapportErreur.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using Fonctions::TexteLangue;

void Main::AppLangue()
{
    // Every text below comes from the one section "Vrel - Vobi - Main". The lambda captures that
    // section by reference, which holds because both live inside this block.
    Garde(4, [this] {
        const QString section = QStringLiteral("Vrel - Vobi - Main");
        auto texte = [&section](const QString& cle) { return TexteLangue(section, cle); };

        Label1->setText(texte(QStringLiteral("Valeurs")));
        // The first seven entries of Text1 are the number fields, whose tooltips take the keys Nb1
        // to Nb7. The keys are one-based while the indexes start at zero.
        for (int i = 0; i < 7; ++i)
            Text1(i)->setToolTip(texte(QStringLiteral("Nb%1").arg(i + 1)));
        Command1->setText(texte(QStringLiteral("Tirer")));
        // Entries 7 to 13 of the same Text1 set are the result fields, whose texts take the keys
        // Resultat1 to Resultat7.
        for (int i = 0; i < 7; ++i)
            Text1(7 + i)->setText(texte(QStringLiteral("Resultat%1").arg(i + 1)));

        Fichiers->setTitle(texte(QStringLiteral("MenuFichiers")));
        Options->setTitle(texte(QStringLiteral("MenuOptions")));
        Aide->setTitle(texte(QStringLiteral("MenuAide")));
        Quitter->setText(texte(QStringLiteral("Quitter")));
        Langue2->setText(texte(QStringLiteral("Langues")));
        OptUpdate->setText(texte(QStringLiteral("UpdateAtStart")));
        Statistique->setText(texte(QStringLiteral("Statistiques")));
        Affichestat->setText(texte(QStringLiteral("StatsAtStart")));
        Maj->setText(texte(QStringLiteral("Update")));
        mnu_don->setText(texte(QStringLiteral("Don")));
        Regles->setText(texte(QStringLiteral("Regles")));
        Apropos->setText(texte(QStringLiteral("Apropos")));
    });
}
