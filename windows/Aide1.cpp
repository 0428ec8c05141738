/*
 * Shows a help window: one rich-text browser holds six headings, each followed by its paragraph,
 * all read from the language file's help section, with a close button below it on the right. The
 * constructor lays out the widgets and then calls Form_Load. Form_Load sets the title, the button
 * caption and the page, and can be called again to take the texts of the current language.
 */
#include "windows/Aide1.h"

#include "base/Sections.h"
#include "files/Profil.h"
#include "windows/Fenetre.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Each heading's key, its paragraph's key being "Texte" and the same name.
constexpr const char* Rubriques[] = { "Cotes", "Esperance", "Retour", "Estimations", "Vies", "Simulation" };

} // namespace

Aide1::Aide1(const FichierLangue& langue, QWidget* parent)
    : QWidget(parent)
    , m_langue(langue)
{
    Fenetre::preparerExtensible(this, "Aide1");
    Fenetre::peindreEnVert(this);
    Text1 = new QTextBrowser(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setOpenLinks(false);
    // Some forty characters a line at the least.
    Text1->setMinimumSize(40 * Text1->fontMetrics().averageCharWidth(), 8 * Text1->fontMetrics().height());
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Fenetre::preparerBouton(Command1);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(Command1);
    auto* tout = new QVBoxLayout(this);
    tout->addWidget(Text1);
    tout->addLayout(bas);
    Fenetre::rendreLisible(this);
    Form_Load();
}

QString Aide1::page(const FichierLangue& langue)
{
    // Each text is HTML-escaped, so a "<" or "&" in a translation shows as written instead of
    // being read as markup.
    auto texte = [&langue](const QString& cle) { return langue.TexteLangue(Sections::Aide, cle).toHtmlEscaped(); };
    QString html;
    for (const char* rubrique : Rubriques) {
        const QString cle = QString::fromLatin1(rubrique);
        // For "Cotes", the heading is the text under the key "Cotes" and the paragraph is the text
        // under "TexteCotes".
        html += QStringLiteral("<h3>%1</h3><p>%2</p>").arg(texte(cle), texte(QStringLiteral("Texte") + cle));
    }
    return html;
}

QSize Aide1::sizeHint() const
{
    const QFontMetrics m = Text1->fontMetrics();
    // The hint is never smaller than the layout's own. With 7-pixel characters and 16-pixel lines,
    // it is at least 560 by 480.
    return QWidget::sizeHint().expandedTo(QSize(80 * m.averageCharWidth(), 30 * m.height()));
}

void Aide1::Form_Load()
{
    setWindowTitle(m_langue.TexteLangue(Sections::Aide, QStringLiteral("Titre")));
    Command1->setText(m_langue.TexteLangue(Sections::Aide, QStringLiteral("Fermer")));
    Text1->setHtml(page(m_langue));
    Fenetre::ajusterTextes(this);
}
