/*
 * Builds the main window and runs a draw. Fourteen boxes are placed from a table in twips: seven
 * editable picks and seven disabled boxes for the drawn numbers, plus the draw button and the
 * menus. A draw reads the picks through `choix`, plays them with the window's generator and
 * records counts through a `SessionConfig::TirageEnCours` made before the guarded work. Secondary
 * windows are held by QPointer and made anew once closed. The simulation window reads the picks
 * back through a callback that stays valid only while this window exists.
 */
#include "windows/Main.h"

#include "base/Garde.h"
#include "base/Sections.h"
#include "files/Profil.h"
#include "game/SessionConfig.h"
#include "windows/Apropos2.h"
#include "windows/Fenetre.h"
#include "windows/Geometrie.h"
#include "windows/Langueform.h"
#include "windows/Regles1.h"
#include "windows/Simulation1.h"
#include "windows/Stat.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace {

// The top-left corner of one box in twips; `Geometrie::rect` converts it together with the shared
// 855 x 285 size.
struct Place {
    int gauche;
    int haut;
};

// Text1(0) .. Text1(13), in twips; every box is 855 x 285.
constexpr Place placesText1[14] = {
    { 360, 240 }, { 1320, 240 }, { 2280, 240 }, { 3240, 240 },
    { 840, 600 }, { 1800, 600 }, { 2760, 600 },
    { 360, 1440 }, { 1320, 1440 }, { 2280, 1440 }, { 3240, 1440 },
    { 840, 1800 }, { 1800, 1800 }, { 2760, 1800 },
};

} // namespace

Main::Main(Contexte& contexte, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_contexte(contexte)
{
    setObjectName(QStringLiteral("Main"));
    Plateforme::marquer(this);
    setWindowTitle(QStringLiteral("Vrel Vobi"));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // The client area has a fixed size, and the layout below is locked to it, so the window cannot
    // be resized.
    client->setFixedSize(Geometrie::taille(4455, 2400));
    Fenetre::peindreEnVert(client);
    setCentralWidget(client);

    Label1 = new QLabel(client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Geometrie::rect(120, 0, 1335, 255));

    for (int i = 0; i < 14; ++i) {
        auto* boiteTexte = new QLineEdit(client);
        boiteTexte->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        boiteTexte->setGeometry(Geometrie::rect(placesText1[i].gauche, placesText1[i].haut, 855, 285));
        boiteTexte->setAlignment(Qt::AlignCenter);
        // Only the seven picks can be typed in, two characters each; the last seven only show
        // drawn numbers.
        if (i < 7)
            boiteTexte->setMaxLength(2);
        else
            boiteTexte->setEnabled(false);
        m_text1.append(boiteTexte);
    }

    Command1 = new QPushButton(client);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(Geometrie::rect(1320, 960, 1815, 375));
    Fenetre::preparerBouton(Command1);
    connect(Command1, &QPushButton::clicked, this, &Main::Command1_Click);
    // Told once a run, after the write it concerns.
    connect(&m_contexte.session, &SessionConfig::sansVerrou, this,
        [this] { boite(QStringLiteral("SansVerrou"), QStringLiteral("OptionsTitre"), Plateforme::Icone::Information); });

    // Tab runs through the seven picks in order and then to the draw button; the disabled result
    // boxes are left out.
    for (int i = 0; i < 6; ++i)
        setTabOrder(m_text1[i], m_text1[i + 1]);
    setTabOrder(m_text1[6], Command1);

    construireMenus();
    // SetFixedSize pins the main window to its size hint, which goes with the fixed-size window
    // flags given to the constructor.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Fenetre::rendreLisible(this);
}

Main::~Main() = default;

QString Main::texte(const QString& cle) const
{
    return m_contexte.langue.TexteLangue(Sections::Main, cle);
}

// Both the text and the title are looked up as keys in the window's section of the language file,
// and the box always offers OK alone.
void Main::boite(const QString& cleTexte, const QString& cleTitre, Plateforme::Icone icone)
{
    m_contexte.plateforme.boiteMessage(texte(cleTexte), texte(cleTitre), Plateforme::Boutons::Ok, icone);
}

void Main::construireMenus()
{
    // Until AppLangue runs, every item shows its design caption: empty,
    // but for "Don".
    auto menu = [this](const char* nom) {
        QMenu* m = menuBar()->addMenu(QString());
        m->setObjectName(QString::fromLatin1(nom));
        return m;
    };
    // Each item is made with an empty caption unless one is given; the object name carries the
    // item's design name.
    auto commande = [](QMenu* m, const char* nom, const QString& texte = {}) {
        QAction* a = m->addAction(texte);
        a->setObjectName(QString::fromLatin1(nom));
        return a;
    };
    auto separateur = [](QMenu* m, const char* nom) {
        QAction* a = m->addSeparator();
        a->setObjectName(QString::fromLatin1(nom));
        return a;
    };

    Fichiers = menu("Fichiers");
    Quitter = commande(Fichiers, "Quitter");
    Options = menu("Options");
    Langue2 = commande(Options, "Langue2");
    OptUpdate = commande(Options, "OptUpdate");
    OptUpdate->setCheckable(true);
    Ligne2 = separateur(Options, "Ligne2");
    Statistique = commande(Options, "Statistique");
    Affichestat = commande(Options, "Affichestat");
    Affichestat->setCheckable(true);
    mnu_simulation = commande(Options, "mnu_simulation");
    Aide = menu("Aide");
    Maj = commande(Aide, "Maj");
    lignes = separateur(Aide, "lignes");
    mnu_don = commande(Aide, "mnu_don", QStringLiteral("Don"));
    Ligne3 = separateur(Aide, "Ligne3");
    Regles = commande(Aide, "Regles");
    ligne = separateur(Aide, "ligne");
    Apropos = commande(Aide, "Apropos");

    connect(Quitter, &QAction::triggered, this, &Main::Quitter_Click);
    connect(Langue2, &QAction::triggered, this, &Main::Langue2_Click);
    connect(OptUpdate, &QAction::triggered, this, &Main::OptUpdate_Click);
    connect(Statistique, &QAction::triggered, this, &Main::Statistique_Click);
    connect(Affichestat, &QAction::triggered, this, &Main::Affichestat_Click);
    connect(Maj, &QAction::triggered, this, &Main::Maj_Click);
    connect(mnu_don, &QAction::triggered, this, &Main::mnu_don_Click);
    connect(Regles, &QAction::triggered, this, &Main::Regles_Click);
    connect(Apropos, &QAction::triggered, this, &Main::Apropos_Click);
    connect(mnu_simulation, &QAction::triggered, this, &Main::mnu_simulation_Click);
}

// The texts are passed on unchecked; `Tirage::jouer` judges them and reports a verdict.
QStringList Main::choix() const
{
    QStringList textes;
    for (int i = 0; i < 7; ++i)
        textes.append(Text1(i)->text());
    return textes;
}

void Main::Command1_Click()
{
    // Made first: a draw counted is written soon, also after a failure past
    // its count.
    SessionConfig::TirageEnCours tirage(m_contexte.session);
    Garde::operation(IdRapport::Tirage, [this, &tirage] {
        const Tirage::Partie partie = Tirage::jouer(choix(), m_generateur);
        // A refused draw shows the message for its verdict and returns before `compter`, so
        // nothing is counted.
        if (partie.verdict != Tirage::Verdict::Valide) {
            boite(Tirage::cleMessage(partie.verdict), QStringLiteral("MsgErreur"), Plateforme::Icone::Erreur);
            return;
        }

        // A full count ends the draw here, before anything shows.
        tirage.compter();
        // The drawn numbers go into Text1(7) .. Text1(13), in the order `partie.tires` holds them.
        for (int j = 0; j < 7; ++j)
            Text1(7 + j)->setText(QString::number(partie.tires[j]));
        // The match count is made known before the result box, which waits for the player, and is
        // counted only after the box is closed.
        tirage.connaitre(partie.correspondances);

        m_contexte.plateforme.boiteMessage(
            QString::number(partie.correspondances) + QLatin1Char(' ') + texte(QStringLiteral("Resultat")),
            texte(QStringLiteral("TitreResult")), Plateforme::Boutons::Ok, Plateforme::Icone::Information);

        tirage.compterCorrespondances(partie.correspondances);
    });
}

// Works for any window type built from a `Contexte&` alone. Because `fenetre` is a QPointer, a
// window that has already been deleted reads as null and is built again.
template <class F>
static F* afficher(QPointer<F>& fenetre, Contexte& contexte)
{
    // A closed window lingers until its deletion comes round: it is unloaded
    // all the same, and showing it again loads a new one.
    if (!fenetre || !fenetre->isVisible())
        fenetre = new F(contexte);
    Fenetre::montrer(fenetre);
    return fenetre;
}

void Main::afficherStat()
{
    afficher(m_stat, m_contexte);
}

void Main::afficherLangueform()
{
    // The language chooser is built here rather than through `afficher` so that each new instance
    // is connected to AppLangue once. An instance that is shown again keeps its single connection.
    if (!m_langueform || !m_langueform->isVisible()) {
        m_langueform = new Langueform(m_contexte);
        // The pick is in use: this window takes its texts.
        connect(m_langueform, &Langueform::langueChoisie, this, &Main::AppLangue);
    }
    Fenetre::montrer(m_langueform);
}

void Main::afficherRegles()
{
    afficher(m_regles, m_contexte);
}

void Main::afficherApropos()
{
    afficher(m_apropos, m_contexte);
}

void Main::afficherSimulation()
{
    // The callback captures a QPointer to this window, so if the main window is gone it returns an
    // empty list instead of reading deleted boxes.
    if (!m_simulation || !m_simulation->isVisible()) {
        // The picks are read when a run starts, from this window while it lives.
        m_simulation = new Simulation1(m_contexte, [principale = QPointer<Main>(this)] {
            return principale ? principale->choix() : QStringList();
        });
    }
    Fenetre::montrer(m_simulation);
}
