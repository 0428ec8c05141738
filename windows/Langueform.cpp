#include "windows/Langueform.h"

#include "base/Cp1252.h"
#include "base/DossierProgramme.h"
#include "base/Garde.h"
#include "base/Sections.h"
#include "files/Profil.h"
#include "game/Config.h"
#include "windows/Fenetre.h"
#include "windows/Geometrie.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

namespace {
const QString Extension = QStringLiteral(".lng");
}

Langueform::Langueform(Contexte& contexte, QWidget* parent)
    : QWidget(parent)
    , m_contexte(contexte)
{
    Fenetre::preparerSecondaire(this, "Langueform", Geometrie::taille(1620, 2670));
    Fenetre::peindreEnVert(this);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Geometrie::rect(120, 120, 1335, 495));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setWordWrap(true);
    Fenetre::peindreEnVert(Label1);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(Geometrie::rect(120, 720, 1335, 1815));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setSortingEnabled(false);
    // The selection, not the current item: a list that gains the focus makes
    // its first entry current without anyone having picked it.
    connect(List1, &QListWidget::itemSelectionChanged, this, &Langueform::List1_Click);
    Fenetre::rendreLisible(this);

    Form_Load();
}

void Langueform::Form_Load()
{
    const Fenetre::Occupee occupee(this);
    Garde::operation(IdRapport::ChargementLangues, [this] {
        setWindowTitle(m_contexte.langue.TexteLangue(Sections::Langue, QStringLiteral("Langue")));
        const QString invite = m_contexte.langue.TexteLangue(Sections::Langue, QStringLiteral("SelLangue"));
        Label1->setText(invite);
        // The label over the list says what the list is for.
        List1->setAccessibleName(invite);
        Fenetre::ajusterTextes(this);
        List1->clear();

        const QString dossier = m_contexte.programme.chemin(QStringLiteral("Langues"));
        const QFileInfo infos(dossier);
        if (!infos.isDir())
            Echec::lever(Erreurs::CheminIntrouvable, QStringLiteral("Langueform"), Erreurs::nomFichier(dossier));
        if (!infos.isReadable())
            Echec::lever(Erreurs::AccesRefuse, QStringLiteral("Langueform"), Erreurs::nomFichier(dossier));
        // Sorted by name, so that the order does not hang on the file system.
        const QStringList fichiers = QDir(dossier).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString& nom : fichiers) {
            // A name the settings file cannot store exactly would come back
            // as another, missing language.
            if (nom.endsWith(Extension, Qt::CaseSensitive) && Cp1252::representable(nom))
                List1->addItem(nom.chopped(Extension.size()));
        }
    });
}

void Langueform::List1_Click()
{
    // The texts put on anew may report, and a report sent handles events:
    // the chooser may be closed by then, and is then left as it is.
    const Fenetre::Occupee occupee(this);
    Garde::operation(IdRapport::ChoixLangue, [this, &occupee] {
        const QList<QListWidgetItem*> choisis = List1->selectedItems();
        if (choisis.isEmpty())
            return;
        const QString langue = choisis.first()->text();
        m_contexte.registre.changerLangue(langue);
        m_contexte.langue.deriver(m_contexte.programme, langue);
        emit langueChoisie();
        if (occupee.chargee())
            close();
    });
}
