/*
 * Builds the rules window. Its OK button and read-write text box are placed by Geometrie at fixed
 * positions and given the shared green look. Form_Load then fills the title and the rules text
 * from the Regles section of the language in force. The constructor calls Form_Load once, and it
 * is public so the texts can be set again. Both Form_Load and the button's handler run under
 * Garde::operation with their own report ids.
 */
#include "windows/Regles1.h"

#include "base/Garde.h"
#include "base/Sections.h"
#include "files/Profil.h"
#include "windows/Fenetre.h"
#include "windows/Geometrie.h"

#include <QPlainTextEdit>
#include <QPushButton>

Regles1::Regles1(Contexte& contexte, QWidget* parent)
    : QWidget(parent)
    , m_contexte(contexte)
{
    // The window's size is given in Geometrie units, the same units as the rectangles below.
    Fenetre::preparerSecondaire(this, "Regles1", Geometrie::taille(4680, 3090));
    Fenetre::peindreEnVert(this);

    Command1 = new QPushButton(QStringLiteral("Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(Geometrie::rect(1853, 2640, 975, 375));
    Fenetre::preparerBouton(Command1);
    connect(Command1, &QPushButton::clicked, this, &Regles1::Command1_Click);

    // Editable on purpose: what the player types is simply never saved.
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(Geometrie::rect(120, 120, 4455, 2415));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab leaves the box instead of inserting a tab character, so keyboard users can reach the
    // button again.
    Text1->setTabChangesFocus(true);

    setTabOrder(Command1, Text1);
    // Focus starts on the OK button, which is also first in the tab order.
    Command1->setFocus();
    Fenetre::rendreLisible(this);

    Form_Load();
}

void Regles1::Form_Load()
{
    const Fenetre::Occupee occupee(this);
    Garde::operation(IdRapport::ChargementRegles, [this] {
        const QString titre = m_contexte.langue.TexteLangue(Sections::Regles, QStringLiteral("Titre"));
        setWindowTitle(titre);
        // The text box has no caption: it is named after the window.
        Text1->setAccessibleName(titre);
        Fenetre::ajusterTextes(this);
        // The language file's CRLF line ends become plain newlines before the text is shown.
        Text1->setPlainText(m_contexte.langue.TexteLangue(Sections::Regles, QStringLiteral("Texte")).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    });
}

void Regles1::Command1_Click()
{
    const Fenetre::Occupee occupee(this);
    Garde::operation(IdRapport::OkRegles, [this] { close(); });
}
