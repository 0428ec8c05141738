/*
 * Back-tests one line the player types against a stretch of a lottery's draw history, then runs
 * tests for chance and an optional hot or cold strategy, and shows the results on four tabs with
 * pictures, a table and exports. The constructor loads the eras and fills the source box; choosing
 * a source calls ouvrir, which loads the history, clears old results and bounds the two dates.
 * Command1_Click checks the line through lireDemande, copies eras and history into a Travail that
 * runs on its own thread, and starts a 40 ms timer. suivre polls the step counter and, once fini
 * is set, joins the thread, moves the three results into the window and calls montrerResultats.
 * finirTravail, vider and montrerHistoire re-enable controls according to enCours() and whether a
 * history is loaded.
 */
#include "windows/Historique1.h"

#include "base/DossierProgramme.h"
#include "base/Ecriture.h"
#include "base/Garde.h"
#include "base/Sections.h"
#include "base/Xoshiro.h"
#include "drawing/Courbes.h"
#include "drawing/Dessins.h"
#include "engine/Demandes.h"
#include "figures/Sorties.h"
#include "files/Profil.h"
#include "game/SessionConfig.h"
#include "historique/MiseAJour.h"
#include "historique/Sorties.h"
#include "lottery/Argent.h"
#include "lottery/Catalogue.h"
#include "lottery/FichierFormat.h"
#include "windows/Fenetre.h"
#include "windows/ImageVies.h"
#include "windows/Presentation.h"
#include "windows/Tableau.h"
#include "windows/VuesVies.h"

#include <QCloseEvent>
#include <QDir>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <atomic>
#include <cmath>
#include <exception>
#include <thread>

namespace {

QString date(const QDate& d)
{
    // Every date in this window's messages, labels and titles goes through this ISO yyyy-MM-dd
    // form.
    return d.toString(Qt::ISODate);
}

// The z of a band that all `n` numbers of a drum keep within together with
// chance `confiance` (Sidak): P(|Z| > z) = 1 - confiance^(1/n).
double zSimultane(int n, double confiance)
{
    // Per-number tail chance: with n = 49 and confiance 0.95, 0.95^(1/49) ≈ 0.998954, so alpha ≈
    // 0.001046. The max with 1 keeps the exponent finite when n is zero.
    const double alpha = 1 - std::pow(confiance, 1.0 / std::max(1, n));
    // Bisection on [0, 10]: erfc(z/√2) is the two-sided normal tail P(|Z| > z) and falls as z
    // grows, so a tail above alpha means z is still too small and bas moves up. Sixty halvings
    // shrink the interval to 10/2^60; for alpha 0.05 it settles near 1.96.
    double bas = 0, haut = 10;
    for (int i = 0; i < 60; ++i) {
        const double z = (bas + haut) / 2;
        (std::erfc(z / std::sqrt(2.0)) > alpha ? bas : haut) = z;
    }
    return (bas + haut) / 2;
}

double decimal(const Exact::Fraction& f)
{
    // The exact fraction becomes a double only for drawing; very large numerators and denominators
    // lose precision here.
    return double(f.numerateur()) / double(f.denominateur());
}

// The sources of the history box, as its items' data.
const QString SourceIntegree = QStringLiteral("builtin");
// These two keys sit in Combo1's item data beside file paths, which are stored as their own data;
// a source is told apart only by exact match against these strings.
const QString SourceGardee = QStringLiteral("saved");

} // namespace

// One run on its own thread: the back-test, the tests for chance and the
// strategy, one after the other. The window reads the results only once
// `fini` is set.
struct Historique1::Travail {
    // Inputs are copies taken on the GUI thread, so the worker never reads the window's members
    // while it runs.
    QList<Epoques::Epoque> epoques;
    Historique::Histoire histoire;
    QDate du;
    QDate au;
    Retro::Demande demande;
    std::optional<Retro::Strategie> strategie;

    // arret is handed by pointer to the back-test and the strategy and is set by the destructor;
    // etape is read by the timer while the thread writes it; fini is the last thing the thread
    // writes.
    std::atomic<bool> arret { false };
    std::atomic<bool> fini { false };
    std::atomic<int> etape { 0 };
    // Results are written only by the thread and read by suivre only after fini is seen and the
    // thread joined.
    std::optional<Retro::Resultat> retro;
    std::optional<Hasard::Resultat> hasard;
    std::optional<Retro::ResultatStrategie> resultatStrategie;
    // An exception thrown on the worker is kept here and rethrown on the GUI thread by suivre.
    std::exception_ptr echec;
    std::thread fil;

    void lancer()
    {
        // The thread captures this, so the Travail must outlive it; the destructor joins before
        // members go away.
        fil = std::thread([this] {
            try {
                const Retro::Plage plage { epoques, histoire, du, au };
                // Steps run in order and etape counts those finished: 1 after the back-test, 2
                // after the tests for chance. A stop request skips each remaining step, and the
                // strategy also needs a Strategie to have been set.
                retro = Retro::retro(plage, demande, &arret);
                etape = 1;
                if (!arret)
                    hasard = Hasard::tester(plage);
                etape = 2;
                if (strategie && !arret)
                    resultatStrategie = Retro::strategie(plage, *strategie, demande, &arret);
            } catch (...) {
                echec = std::current_exception();
            }
            // Set even after an exception, so suivre always sees the run end and tears it down.
            fini = true;
        });
    }

    ~Travail()
    {
        // The stop flag is raised before joining, so resetting m_travail waits only for the
        // current step to see it or finish.
        arret = true;
        if (fil.joinable())
            fil.join();
    }
};

Historique1::Historique1(Contexte& contexte, const Format& format, QWidget* parent)
    : QWidget(parent)
    , m_contexte(contexte)
    , m_format(format)
    , m_adresse(MiseAJour::adresse(format.id))
{
    Fenetre::preparerExtensible(this, "Historique1");
    Fenetre::peindreEnVert(this);

    Label1 = VuesVies::controle<QLabel>(this, "Label1");
    Combo1 = VuesVies::controle<QComboBox>(this, "Combo1");
    Label1->setBuddy(Combo1);
    Command4 = VuesVies::controle<QPushButton>(this, "Command4");
    Label2 = VuesVies::controle<QLabel>(this, "Label2");
    Label2->setWordWrap(true);
    Label3 = VuesVies::controle<QLabel>(this, "Label3");
    Date1 = VuesVies::controle<QDateEdit>(this, "Date1");
    Label3->setBuddy(Date1);
    Label4 = VuesVies::controle<QLabel>(this, "Label4");
    Date2 = VuesVies::controle<QDateEdit>(this, "Date2");
    Label4->setBuddy(Date2);
    for (QDateEdit* d : { Date1, Date2 }) {
        // The dates as the history files and the console write them.
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        // Each date box gets two average characters beyond its own size hint.
        d->setMinimumWidth(d->sizeHint().width() + 2 * d->fontMetrics().averageCharWidth());
    }
    Label5 = VuesVies::controle<QLabel>(this, "Label5");
    Text1 = VuesVies::controle<QLineEdit>(this, "Text1");
    Label5->setBuddy(Text1);
    Label6 = VuesVies::controle<QLabel>(this, "Label6");
    Text2 = VuesVies::controle<QLineEdit>(this, "Text2");
    Label6->setBuddy(Text2);
    Label7 = VuesVies::controle<QLabel>(this, "Label7");
    Combo2 = VuesVies::controle<QComboBox>(this, "Combo2");
    Label7->setBuddy(Combo2);
    Label8 = VuesVies::controle<QLabel>(this, "Label8");
    Spin1 = VuesVies::controle<QSpinBox>(this, "Spin1");
    // The window spin goes from 1 to FenetreMax and starts at a default-built Strategie's window.
    Spin1->setRange(1, Retro::FenetreMax);
    Spin1->setValue(Retro::Strategie {}.fenetre);
    Label8->setBuddy(Spin1);
    Command1 = VuesVies::controle<QPushButton>(this, "Command1");
    Command2 = VuesVies::controle<QPushButton>(this, "Command2");
    // Cancel is enabled only while a run is going, from Command1_Click until finirTravail.
    Command2->setEnabled(false);
    ProgressBar1 = VuesVies::controle<QProgressBar>(this, "ProgressBar1");
    // Four positions: the worker's etape 0, 1 and 2 while running, and the maximum 3 set by suivre
    // when the run is done.
    ProgressBar1->setRange(0, 3);
    ProgressBar1->setTextVisible(false);
    Label9 = VuesVies::controle<QLabel>(this, "Label9");
    // Ignored horizontally, so a long status text never widens the window.
    Label9->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Tab1 = VuesVies::controle<QTabWidget>(this, "Tab1");
    Grid1 = VuesVies::table(this, "Grid1");
    Text4 = VuesVies::controle<QPlainTextEdit>(this, "Text4");
    Picture1 = VuesVies::controle<ImageVies>(this, "Picture1");
    Picture2 = VuesVies::controle<ImageVies>(this, "Picture2");
    Picture3 = VuesVies::controle<ImageVies>(this, "Picture3");
    Text3 = VuesVies::controle<QPlainTextEdit>(this, "Text3");
    Text5 = VuesVies::controle<QPlainTextEdit>(this, "Text5");
    // Texts of any length, read whole at any size: they scroll.
    for (QPlainTextEdit* t : { Text3, Text4, Text5 }) {
        t->setReadOnly(true);
        t->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    }
    Label12 = VuesVies::controle<QLabel>(this, "Label12");
    List1 = VuesVies::controle<QListWidget>(this, "List1");
    Command5 = VuesVies::controle<QPushButton>(this, "Command5");
    Command6 = VuesVies::controle<QPushButton>(this, "Command6");
    Command7 = VuesVies::controle<QPushButton>(this, "Command7");
    Command8 = VuesVies::controle<QPushButton>(this, "Command8");
    Command3 = VuesVies::controle<QPushButton>(this, "Command3");
    // The pages are white: their texts dark, as the system has them.
    Tab1->setPalette(QGuiApplication::palette());
    Fenetre::rendreLisible(this);

    auto* choix = new QGridLayout;
    // Four rows of caption and field pairs for the source, the dates, the numbers of each drum and
    // the strategy.
    const std::initializer_list<QWidget*> rangees[] = {
        { Label1, Combo1, Command4 },
        { Label3, Date1, Label4, Date2 },
        { Label5, Text1, Label6, Text2 },
        { Label7, Combo2, Label8, Spin1 },
    };
    Fenetre::ranger(choix, rangees);
    auto* commandes = new QHBoxLayout;
    commandes->addWidget(Command1);
    commandes->addWidget(Command2);
    // Spare width is shared one part to the progress bar and two to the status text.
    commandes->addWidget(ProgressBar1, 1);
    commandes->addWidget(Label9, 2);

    auto* pageRetro = new QWidget;
    auto* retro = new QVBoxLayout(pageRetro);
    auto* retroHaut = new QHBoxLayout;
    retroHaut->addWidget(Grid1);
    retroHaut->addWidget(Picture1, 1);
    retro->addLayout(retroHaut);
    retro->addWidget(Text4, 1);
    // Tabs are added with empty titles; Form_Load names them by index 0 to 3, so this order must
    // match there.
    Tab1->addTab(pageRetro, {});
    auto* pageHasard = new QWidget;
    auto* hasard = new QVBoxLayout(pageHasard);
    hasard->addWidget(Text3, 1);
    auto* images = new QHBoxLayout;
    images->addWidget(Picture2);
    images->addWidget(Picture3);
    hasard->addLayout(images, 1);
    Tab1->addTab(pageHasard, {});
    auto* pageStrategie = new QWidget;
    auto* strategie = new QVBoxLayout(pageStrategie);
    strategie->addWidget(Text5);
    Tab1->addTab(pageStrategie, {});
    auto* pageEcarts = new QWidget;
    auto* ecarts = new QVBoxLayout(pageEcarts);
    ecarts->addWidget(Label12);
    ecarts->addWidget(List1);
    Tab1->addTab(pageEcarts, {});

    auto* bas = new QHBoxLayout;
    for (QPushButton* b : { Command5, Command6, Command7, Command8 })
        bas->addWidget(b);
    bas->addStretch();
    bas->addWidget(Command3);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(choix);
    tout->addWidget(Label2);
    tout->addLayout(commandes);
    tout->addWidget(Tab1, 1);
    tout->addLayout(bas);

    // Turns a member-function pointer into a slot that calls it inside Garde::operation.
    const auto garde = [this](auto faire) { return [this, faire] { Garde::operation(IdRapport::Simulation, [this, faire] { (this->*faire)(); }); }; };
    // activated fires only on the user's choice, not on setCurrentIndex, so refilling or restoring
    // the box in code never reloads a history.
    connect(Combo1, &QComboBox::activated, this, [this](int index) { Garde::operation(IdRapport::Simulation, [this, index] { Combo1_Click(index); }); });
    connect(Command4, &QPushButton::clicked, this, garde(&Historique1::Command4_Click));
    // Command1 and Command2 wrap their own bodies in Garde::operation, so they connect directly.
    connect(Command1, &QPushButton::clicked, this, &Historique1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Historique1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    connect(Command5, &QPushButton::clicked, this, &Historique1::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, [this] { enregistrer("png", &Historique1::enregistrerPng); });
    connect(Command7, &QPushButton::clicked, this, [this] { enregistrer("csv", &Historique1::enregistrerCsv); });
    connect(Command8, &QPushButton::clicked, this, [this] { enregistrer("pdf", &Historique1::enregistrerPdf); });
    // Return in either number box starts a run, the same as Command1.
    for (QLineEdit* t : { Text1, Text2 })
        connect(t, &QLineEdit::returnPressed, this, &Historique1::Command1_Click);
    // The worker is polled every 40 ms rather than signalling the window.
    m_timer.setInterval(40);
    connect(&m_timer, &QTimer::timeout, this, &Historique1::suivre);

    // Eras that do not read judge no draw: the window says why and plays nothing.
    try {
        // Only FichierFormat::Refus is caught: its message disables loading and running; any other
        // exception leaves the constructor.
        m_epoques = Epoques::charger(m_format);
    } catch (const FichierFormat::Refus& r) {
        m_refusEpoques = FichierFormat::message(r, m_contexte.langue);
    }
    // Form_Load sets all texts and fills the sources first; then the first source is opened when
    // there is one and the eras loaded, else Label2 explains why nothing can run.
    Form_Load();
    if (Combo1->count() > 0 && m_refusEpoques.isEmpty())
        Combo1_Click(0);
    else
        montrerHistoire();
}

// Defined here, where Travail is complete; destroying m_travail stops and joins any running
// thread.
Historique1::~Historique1() = default;

bool Historique1::disponible(const Contexte& contexte, const QString& id)
{
    // Offered when a built-in history exists for the id or a saved copy sits beside the session
    // file.
    return !Historique::integre(contexte.programme.dossier(), id).isEmpty()
        || QFileInfo(MiseAJour::chemin(QFileInfo(contexte.session.chemin()).absolutePath(), id)).isFile();
}

QString Historique1::texte(const char* cle) const
{
    // Every text of this window is looked up by key in the Historique section of the current
    // language file.
    return m_contexte.langue.TexteLangue(Sections::Historique, QString::fromLatin1(cle));
}

QLocale Historique1::locale() const
{
    return m_contexte.langue.locale();
}

void Historique1::Form_Load()
{
    // Also run again when the language changes, so every text is set here and widgets keep their
    // state.
    Garde::operation(IdRapport::Simulation, [this] {
        const QString code = Catalogue::codeLangue(m_contexte.langue);
        setWindowTitle(texte("TitreFenetre").arg(Catalogue::nom(m_format, code)));
        Label1->setText(texte("ChoixHistoire"));
        {
            // The sources' names in the language now in use, the one shown kept.
            const QVariant choisie = Combo1->currentData();
            remplirSources();
            // The item chosen before is found again by its data; if it is gone, findData gives -1
            // and the first item is chosen.
            Combo1->setCurrentIndex(std::max(0, Combo1->findData(choisie)));
        }
        Command4->setText(texte("Ouvrir"));
        Label3->setText(texte("Du"));
        Label4->setText(texte("Au"));
        // The caption template wraps the drum's name; an empty name or empty template gives the
        // bare name.
        const QString legende = m_contexte.langue.TexteLangue(Sections::SimulationFormats, QStringLiteral("Tambour"));
        const auto nomTambour = [&](const Tambour& t) {
            const QString n = t.nom.pour(code);
            return n.isEmpty() || legende.isEmpty() ? n : legende.arg(n);
        };
        Label5->setText(nomTambour(m_format.principal));
        // The second drum's caption and box are hidden for a format that has none.
        Label6->setText(m_format.second ? nomTambour(*m_format.second) : QString());
        Label6->setVisible(m_format.second.has_value());
        Text2->setVisible(m_format.second.has_value());
        Text1->setAccessibleDescription(texte("Choix"));
        Label7->setText(texte("ChoixStrategie"));
        {
            // The strategy box is refilled without signals and keeps its index, defaulting to 0,
            // which is hot in line with Command1_Click.
            const QSignalBlocker bloque(Combo2);
            const int choisi = std::max(0, Combo2->currentIndex());
            Combo2->clear();
            Combo2->addItem(texte("Chaud"));
            Combo2->addItem(texte("Froid"));
            Combo2->setCurrentIndex(choisi);
        }
        Label8->setText(texte("FenetreStrategie"));
        Command1->setText(texte("Lancer"));
        Command2->setText(texte("Annuler"));
        Command3->setText(texte("Fermer"));
        Command5->setText(texte("MettreAJour"));
        Command6->setText(texte("Png"));
        Command7->setText(texte("Csv"));
        Command8->setText(texte("Pdf"));
        ProgressBar1->setAccessibleName(texte("Barre"));
        Tab1->setTabText(0, texte("OngletRetro"));
        Tab1->setTabText(1, texte("OngletHasard"));
        Tab1->setTabText(2, texte("OngletStrategie"));
        Tab1->setTabText(3, texte("OngletEcartes"));
        Grid1->setAccessibleName(texte("TableRetro"));
        Text3->setAccessibleName(texte("OngletHasard"));
        Text4->setAccessibleName(texte("OngletRetro"));
        Text5->setAccessibleName(texte("OngletStrategie"));
        List1->setAccessibleName(texte("OngletEcartes"));
        // The history summary is redrawn only when a history is loaded or the eras were refused;
        // results are redrawn in both cases.
        if (!m_chemin.isEmpty() || !m_refusEpoques.isEmpty())
            montrerHistoire();
        montrerResultats();
    });
}

void Historique1::remplirSources()
{
    // Blocked so clearing and refilling emits no index signals mid-change.
    const QSignalBlocker bloque(Combo1);
    Combo1->clear();
    // Built-in source only when a built-in path exists, saved copy only when its file exists, and
    // the user's own file only after a successful Command4 load; the last one chosen replaces any
    // earlier file.
    if (!Historique::integre(m_contexte.programme.dossier(), m_format.id).isEmpty())
        Combo1->addItem(texte("SourceIntegree"), SourceIntegree);
    if (QFileInfo(MiseAJour::chemin(dossierReglages(), m_format.id)).isFile())
        Combo1->addItem(texte("SourceGardee"), SourceGardee);
    if (!m_fichier.isEmpty())
        Combo1->addItem(texte("SourceFichier").arg(QFileInfo(m_fichier).fileName()), m_fichier);
}

void Historique1::Combo1_Click(int index)
{
    // Data that is neither key nor empty is a file path; an empty value opens nothing.
    const QString source = Combo1->itemData(index).toString();
    if (source == SourceIntegree)
        ouvrir(Historique::integre(m_contexte.programme.dossier(), m_format.id));
    else if (source == SourceGardee)
        ouvrir(MiseAJour::chemin(dossierReglages(), m_format.id));
    else if (!source.isEmpty())
        ouvrir(source);
}

void Historique1::Command4_Click()
{
    // The button's mnemonic ampersand is stripped before its text becomes the dialog title.
    const QString chemin = QFileDialog::getOpenFileName(this, texte("Ouvrir").remove(QLatin1Char('&')), {}, texte("FiltreHistoire"));
    // A file becomes a source and is selected only when it loads; a refused file leaves the box as
    // it was.
    if (!chemin.isEmpty() && ouvrir(chemin)) {
        m_fichier = chemin;
        remplirSources();
        Combo1->setCurrentIndex(Combo1->findData(chemin));
    }
}

bool Historique1::ouvrir(const QString& chemin)
{
    // No history is swapped during a run: the worker holds its own copies, but the dates and
    // results must stay with them.
    if (enCours())
        return false;
    // With refused eras no history can be judged, so the refusal is repeated and nothing loads.
    if (!m_refusEpoques.isEmpty()) {
        refuser(texte("EpoquesFausses").arg(m_refusEpoques), nullptr);
        return false;
    }
    try {
        m_histoire = Historique::charger(chemin, m_epoques);
    } catch (const Historique::Refus& r) {
        // The console's words name its options: the window has its own.
        QString raison = texte(qPrintable(QStringLiteral("Refus") + r.cle()));
        for (const QString& a : r.arguments()) {
            if (raison.contains(QLatin1Char('%')))
                raison = raison.arg(a);
        }
        refuser(texte("HistoireRefusee").arg(raison), Combo1);
        // The box returns to the source of the history still loaded: the built-in key when its
        // path matches, else the path itself; nothing changes when neither is found.
        const int avant = Combo1->findData(m_chemin == Historique::integre(m_contexte.programme.dossier(), m_format.id) ? SourceIntegree : m_chemin);
        if (avant >= 0)
            Combo1->setCurrentIndex(avant);
        return false;
    }
    // The new history is already in m_histoire; vider drops results that belonged to the old one.
    m_chemin = chemin;
    vider();
    // Blocked so setting the range and dates emits no change signals.
    const QSignalBlocker bloque1(Date1);
    const QSignalBlocker bloque2(Date2);
    const QDate premier = m_histoire.tirages.first().date;
    const QDate dernier = m_histoire.tirages.last().date;
    // Both boxes allow the whole span from the first to the last draw, and start there.
    for (QDateEdit* d : { Date1, Date2 })
        d->setDateRange(premier, dernier);
    Date1->setDate(premier);
    Date2->setDate(dernier);
    montrerHistoire();
    return true;
}

void Historique1::montrerHistoire()
{
    // Running needs readable eras and a loaded history; the update button needs only the eras and
    // an address.
    const bool pret = m_refusEpoques.isEmpty() && !m_chemin.isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*> { Date1, Date2, Text1, Text2, Combo2, Spin1, Command1 })
        w->setEnabled(pret && !enCours());
    Command5->setEnabled(m_refusEpoques.isEmpty() && !m_adresse.isEmpty() && !enCours());
    if (!m_refusEpoques.isEmpty()) {
        Label2->setText(texte("EpoquesFausses").arg(m_refusEpoques));
        return;
    }
    if (!pret) {
        Label2->setText(texte("AucuneHistoire"));
        return;
    }
    const QLocale l = locale();
    Label2->setText(texte("Etendue").arg(l.toString(m_histoire.tirages.size()), date(m_histoire.tirages.first().date),
        date(m_histoire.tirages.last().date), l.toString(m_histoire.ecarts.size())));
    // The list of set-aside draws is rebuilt from the history each time, with a count or a line
    // saying there are none.
    Label12->setText(m_histoire.ecarts.isEmpty() ? texte("SansEcart") : texte("Ecartes").arg(l.toString(m_histoire.ecarts.size())));
    List1->clear();
    for (const Historique::Ecart& e : m_histoire.ecarts)
        List1->addItem(SortiesHistoire::ecart(e, m_contexte.langue));
}

void Historique1::refuser(const QString& message, QWidget* champ)
{
    // Error box titled from the Main section, so every refusal looks the same.
    m_contexte.plateforme.boiteMessage(message, m_contexte.langue.TexteLangue(Sections::Main, QStringLiteral("MsgErreur")),
        Plateforme::Boutons::Ok, Plateforme::Icone::Erreur);
    // Focus goes back to the faulty field; text boxes get their text selected for retyping.
    if (champ) {
        champ->setFocus();
        if (auto* boite = qobject_cast<QLineEdit*>(champ))
            boite->selectAll();
    }
}

bool Historique1::lireDemande(Retro::Demande& demande, QDate& du, QDate& au)
{
    du = Date1->date();
    au = Date2->date();
    // Equal dates pass; only a start after the end is refused.
    if (du > au) {
        refuser(texte("DatesInversees").arg(date(du), date(au)), Date1);
        return false;
    }
    // The line is today's format's, as the simulation window checks it.
    const Format& aujourdhui = m_epoques.last().format;
    const QString code = Catalogue::codeLangue(m_contexte.langue);
    const auto formats = [this](const char* cle) { return m_contexte.langue.TexteLangue(Sections::SimulationFormats, QString::fromLatin1(cle)); };
    Moteur::Choix choix;
    // A format without a second drum gives a null entry, skipped by the loop.
    const std::pair<const Tambour*, QLineEdit*> tambours[] = {
        { &aujourdhui.principal, Text1 },
        { aujourdhui.second ? &*aujourdhui.second : nullptr, Text2 },
    };
    for (const auto& [tambour, boite] : tambours) {
        if (!tambour)
            continue;
        // Text that does not read as numbers is handled as numbers out of bounds.
        const std::optional<std::vector<int>> lus = Presentation::lireNombres(boite->text());
        const int numero = boite == Text1 ? 0 : 1;
        const Demandes::Verdict verdict
            = lus ? Demandes::numeros(aujourdhui, numero, *lus) : Demandes::Verdict { Demandes::Faute::NumerosBornes, {}, 0 };
        const QString nom = tambour->nom.pour(code);
        // Repeated numbers get their own message before the general check.
        if (verdict.faute == Demandes::Faute::NumerosDouble) {
            refuser(formats("NumerosRepetes").arg(nom), boite);
            return false;
        }
        // Every number of the line is the player's: no quick pick here.
        if (!verdict.accepte() || int(lus->size()) != tambour->choisis) {
            // A verdict that is not accepted, or a count other than the drum's choisis, gives one
            // message with the count and the drum size.
            refuser(formats("NumerosInvalides").arg(nom, QString::number(tambour->choisis), QString::number(tambour->taille)), boite);
            return false;
        }
        (numero == 0 ? choix.principal : choix.second) = *lus;
    }
    // Each drum may pass alone while the whole line still fails; the message then names the main
    // drum and the focus goes to its box.
    if (!Demandes::ligne(aujourdhui, choix, aujourdhui.second.has_value()).accepte()) {
        refuser(formats("NumerosInvalides").arg(aujourdhui.principal.nom.pour(code), QString::number(aujourdhui.principal.choisis),
                    QString::number(aujourdhui.principal.taille)),
            Text1);
        return false;
    }
    // A single line is played; the player count comes from m_joueurs and the seed is fixed or
    // freshly drawn.
    demande.lignes = { choix };
    demande.joueurs = m_joueurs;
    demande.graine = m_graineFixee ? m_graine : Xoshiro::graine();
    return true;
}

void Historique1::Command1_Click()
{
    Garde::operation(IdRapport::Simulation, [this] {
        // Checked again because Return in a number box reaches here without the button's state.
        if (enCours() || m_chemin.isEmpty() || !m_refusEpoques.isEmpty())
            return;
        auto travail = std::make_unique<Travail>();
        if (!lireDemande(travail->demande, travail->du, travail->au))
            return;
        travail->epoques = m_epoques;
        travail->histoire = m_histoire;
        // The strategy needs its window of draws before the first it plays.
        const Retro::Plage plage { m_epoques, m_histoire, travail->du, travail->au };
        const std::vector<int> joues = Retro::tiragesDe(plage);
        // Index 0 of Combo2 is hot, the first item Form_Load adds.
        m_strategieJouee = { Combo2->currentIndex() == 0, Spin1->value() };
        if (!joues.empty() && joues.back() >= m_strategieJouee.fenetre)
            travail->strategie = m_strategieJouee;
        // Old results are cleared before the new Travail takes m_travail.
        vider();
        m_travail = std::move(travail);
        // Started after the move: the thread captures the Travail's address, which the unique_ptr
        // keeps fixed.
        m_travail->lancer();
        // Every input is disabled while the run goes; finirTravail re-enables Combo1 and Command4
        // and montrerHistoire the rest.
        for (QWidget* w : std::initializer_list<QWidget*> { Combo1, Command4, Command5, Date1, Date2, Text1, Text2, Combo2, Spin1, Command1 })
            w->setEnabled(false);
        Command2->setEnabled(true);
        ProgressBar1->setValue(0);
        // The immediate call shows the first step's text without waiting 40 ms.
        m_timer.start();
        suivre();
    });
}

void Historique1::Command2_Click()
{
    Garde::operation(IdRapport::Simulation, [this] {
        if (!enCours())
            return;
        // Resetting the Travail raises arret and joins, so this blocks until the worker returns;
        // vider then discards whatever it made.
        finirTravail();
        vider();
        // Set after vider, which clears m_etat.
        m_etat = texte("Annule");
        montrerResultats();
    });
}

void Historique1::suivre()
{
    Garde::operation(IdRapport::Simulation, [this] {
        if (!m_travail)
            return;
        // One atomic read, used for both the bar and the text.
        const int etape = m_travail->etape;
        ProgressBar1->setValue(etape);
        const QString joueurs = locale().toString(m_joueurs);
        m_etat = etape == 0 ? texte("EtapeRetro").arg(joueurs) : etape == 1 ? texte("EtapeHasard") : texte("EtapeStrategie").arg(joueurs);
        Label9->setText(m_etat);
        // Until fini is seen the results are not touched.
        if (!m_travail->fini)
            return;
        // The thread has written fini last, so this join waits only for it to return.
        m_travail->fil.join();
        const std::exception_ptr echec = m_travail->echec;
        // Results are taken only from a run without an exception; otherwise they stay empty from
        // the vider in Command1_Click.
        if (!echec) {
            m_retro = std::move(m_travail->retro);
            m_hasard = std::move(m_travail->hasard);
            m_strategie = std::move(m_travail->resultatStrategie);
        }
        // The thread is already joined, so the Travail's destructor has nothing to wait for.
        finirTravail();
        m_etat = texte("Pret");
        ProgressBar1->setValue(ProgressBar1->maximum());
        montrerResultats();
        // Rethrown after the window is restored, inside Garde::operation.
        if (echec)
            std::rethrow_exception(echec);
    });
}

void Historique1::finirTravail()
{
    // The timer stops first so suivre cannot run against a Travail being destroyed.
    m_timer.stop();
    m_travail.reset();
    Combo1->setEnabled(true);
    Command4->setEnabled(true);
    Command2->setEnabled(false);
    montrerHistoire();
}

void Historique1::vider()
{
    // Drops all three results and the status, then redraws the empty pages.
    m_retro.reset();
    m_hasard.reset();
    m_strategie.reset();
    m_etat.clear();
    ProgressBar1->setValue(0);
    montrerResultats();
}

void Historique1::montrerResultats()
{
    const QLocale l = locale();
    const QString code = Catalogue::codeLangue(m_contexte.langue);
    const FichierLangue& langue = m_contexte.langue;
    const QString devise = m_format.devise;
    Label9->setText(m_etat);
    Grid1->clear();
    Grid1->setColumnCount(0);
    Grid1->setRowCount(0);
    Text4->clear();
    Text3->clear();
    Text5->clear();
    if (m_retro) {
        const Retro::Resultat& r = *m_retro;
        // Column headers come from one translated text split on '|'; a row fills at most as many
        // cells as there are headers, five at most.
        const QStringList entetes = texte("RetroColonnes").split(QLatin1Char('|'));
        Grid1->setColumnCount(int(entetes.size()));
        Grid1->setHorizontalHeaderLabels(entetes);
        Grid1->setRowCount(int(r.paliers.size()));
        for (int i = 0; i < r.paliers.size(); ++i) {
            const Retro::Palier& p = r.paliers[i];
            // The exact expectation made a decimal only here, to be shown.
            const double attendu = double(p.attendu.numerateur()) / double(p.attendu.denominateur());
            const QString cellules[] = { p.nom.pour(code), l.toString(qulonglong(p.compte)), l.toString(attendu, 'f', 2),
                Argent::afficher({ p.gagne, devise }, l) + (p.estime ? QStringLiteral(" *") : QString()),
                p.premier.isValid() ? date(p.premier) : texte("Jamais") };
            for (int c = 0; c < int(std::size(cellules)) && c < entetes.size(); ++c) {
                auto* item = new QTableWidgetItem(cellules[c]);
                item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
                Grid1->setItem(i, c, item);
            }
        }
        Text4->setPlainText(resume().join(QLatin1Char('\n')));
    }
    Grid1->ajuster();
    // The tiers whole: the picture beside gives way.
    Grid1->setMinimumWidth(Grid1->columnCount() > 0 ? Grid1->sizeHint().width() : 0);
    if (m_hasard)
        Text3->setPlainText(SortiesHistoire::texteHasard(*m_hasard, langue, l));
    // The strategy page shows the result, or, after a back-test without one, why it could not be
    // played with the chosen window.
    if (m_strategie)
        Text5->setPlainText(SortiesHistoire::texteStrategie({ *m_strategie, m_strategieJouee, devise }, langue, l));
    else if (m_retro)
        Text5->setPlainText(texte("StrategieImpossible").arg(l.toString(m_strategieJouee.fenetre)));
    montrerImages();
    Fenetre::ajusterTextes(this);
    // Only a visible window is grown to fit its new contents.
    if (isVisible()) {
        // The pages' new sizes reach the window through their layouts'
        // requests, a level at a time.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        Fenetre::agrandir(this);
    }
}

QStringList Historique1::resume() const
{
    // Lines shared by the back-test page and the PDF export.
    if (!m_retro)
        return {};
    const Retro::Resultat& r = *m_retro;
    const QLocale l = locale();
    const QString devise = m_format.devise;
    bool estime = false;
    // One estimated tier is enough to add the estimate note.
    for (const Retro::Palier& p : r.paliers)
        estime = estime || p.estime;
    QStringList lignes;
    lignes << texte("RetroTitre").arg(l.toString(r.tirages), date(r.du), date(r.au), l.toString(r.lignes));
    for (const Retro::EpoqueJouee& e : r.epoques) {
        // An unknown price or unknown tiers are said in the era's line instead of leaving it
        // blank.
        QString prix = e.prixConnu ? Argent::afficher({ e.prix, devise }, l) : texte("PrixInconnu");
        if (!e.lotsConnus)
            prix += QStringLiteral(", ") + texte("LotsInconnus");
        lignes << texte("RetroEpoque").arg(date(e.du), date(e.au), l.toString(e.tirages), prix);
    }
    lignes << texte("RetroArgent").arg(Argent::afficher({ r.depense, devise }, l), Argent::afficher({ r.gagne, devise }, l),
        Argent::afficher({ r.gagne - r.depense, devise }, l));
    // A run without any win has no best day and omits that line.
    if (r.meilleur.isValid())
        lignes << texte("RetroMeilleur").arg(date(r.meilleur), Argent::afficher({ r.meilleurGain, devise }, l));
    lignes << texte("RetroAttente").arg(l.toString(r.plusLongueAttente));
    // The rank line is worded by money or by lines, as the result says.
    lignes << texte(r.rang.parArgent ? "Rang" : "RangLignes").arg(l.toString(r.rang.joueurs), l.toString(r.rang.rang), l.toString(r.rang.egaux));
    if (estime)
        lignes << texte("RetroEstime");
    if (r.argentPartiel)
        lignes << texte("RetroPartiel");
    return lignes;
}

void Historique1::montrerImages()
{
    const QLocale l = locale();
    const QString devise = m_format.devise;
    Courbes::Textes t;
    t.axeX = texte("AxeAnnees");
    t.axeY = texte("AxeNet");
    t.observe = texte("LegendeJoueur");
    t.attendu = texte("LegendeAttendu");
    t.titre = texte("ImageNet");
    t.valeur = [&l, &devise](double v) { return Argent::afficher({ qint64(std::llround(v)), devise }, l); };
    Picture1->setAccessibleName(t.titre);
    // Without a back-test or without any year, the picture and its description are emptied.
    if (m_retro && !m_retro->annees.isEmpty()) {
        // Money stays whole until it is drawn.
        QStringList annees;
        std::vector<double> net, attendu;
        // Per year: net adds winnings less spending, expected adds the exact expectation less
        // spending. Spending 100 and winning 30 against an expectation of 40 gives net -70 and
        // expected -60.
        qint64 cumul = 0;
        qint64 depense = 0;
        // Exact fractions are never negative: the expected winnings sum
        // apart from what was spent.
        Exact::Fraction gains;
        for (const Retro::Annee& a : m_retro->annees) {
            cumul += a.gagne - a.depense;
            depense += a.depense;
            gains += a.attendu;
            annees << QString::number(a.annee);
            net.push_back(double(cumul));
            attendu.push_back(decimal(gains) - double(depense));
        }
        Picture1->montrer(Courbes::nets(annees, net, attendu, t));
        // The description reads the last year's label and both curves' final values.
        Picture1->setAccessibleDescription(texte("ResumeNet").arg(annees.last(), t.valeur(net.back()), t.valeur(attendu.back())));
    } else {
        Picture1->montrer({});
        Picture1->setAccessibleDescription({});
    }

    // The drums of the last era tested, the rules in force today, named in
    // the player's language.
    const QString code = Catalogue::codeLangue(m_contexte.langue);
    ImageVies* images[] = { Picture2, Picture3 };
    for (std::size_t i = 0; i < std::size(images); ++i) {
        ImageVies* image = images[i];
        // The i-th drum of the last era tested, or null when there are no tests, no eras, or fewer
        // drums.
        const Hasard::Tambour* tambour = m_hasard && !m_hasard->epoques.isEmpty() && qsizetype(i) < m_hasard->epoques.last().tambours.size()
            ? &m_hasard->epoques.last().tambours[qsizetype(i)]
            : nullptr;
        // The first picture stays visible even empty; the second shows only when a second drum was
        // tested.
        image->setVisible(tambour || i == 0);
        // Names come from today's rules, the last era's format, or the window's format when no era
        // loaded.
        const Format& regles = m_epoques.isEmpty() ? m_format : m_epoques.last().format;
        const QString nom = i == 0 ? regles.principal.nom.pour(code) : regles.second ? regles.second->nom.pour(code) : QString();
        image->setAccessibleName(texte("ImageFrequences").arg(nom));
        if (!tambour) {
            image->montrer({});
            image->setAccessibleDescription({});
            continue;
        }
        const Hasard::Epoque& e = m_hasard->epoques.last();
        // z for all of the drum's numbers together at 95 %; the band is the expected count plus or
        // minus z standard deviations.
        const double z = zSimultane(tambour->taille, 0.95);
        const double bas = tambour->attendu - z * tambour->ecartType;
        const double haut = tambour->attendu + z * tambour->ecartType;
        Courbes::Textes f;
        f.titre = texte("TitreFrequences").arg(nom, date(e.du), date(e.au));
        f.axeX = texte("AxeNombres");
        f.axeY = texte("AxeComptes");
        f.observe = texte("LegendeComptes");
        f.attendu = texte("LegendeBande");
        f.valeur = [&l](double v) { return l.toString(v, 'f', 0); };
        // Entry 0 of the counts is left out; the chart starts at entry 1.
        const std::vector<int> comptes(tambour->comptes.begin() + 1, tambour->comptes.end());
        image->montrer(Courbes::frequences(comptes, tambour->attendu, bas, haut, f));
        // A count below or above the band counts once toward the number outside it.
        int hors = 0;
        for (int c : comptes)
            hors += c < bas || c > haut;
        image->setAccessibleDescription(texte("ResumeFrequences")
                .arg(l.toString(tambour->attendu, 'f', 1), l.toString(bas, 'f', 1), l.toString(haut, 'f', 1), l.toString(hors)));
    }
}

QString Historique1::dossierReglages() const
{
    // The folder of the session file, where saved history copies are kept.
    return QFileInfo(m_contexte.session.chemin()).absolutePath();
}

bool Historique1::enregistrerPng(const QString& chemin) const
{
    // Nothing is written without a back-test; the picture is written as currently drawn.
    return m_retro && Dessins::ecrirePng(chemin, Picture1->image());
}

bool Historique1::enregistrerCsv(const QString& chemin) const
{
    return m_retro && Ecriture::ecrire(chemin, Sorties::csvRetro(*m_retro, m_format.devise, m_contexte.langue));
}

// The PDF is built from the table cells and texts as shown, so it matches the screen and its
// language.
bool Historique1::enregistrerPdf(const QString& chemin) const
{
    if (!m_retro)
        return false;
    Dessins::Resume r;
    r.titre = windowTitle();
    r.lignes = resume();
    QStringList entete;
    for (int c = 0; c < Grid1->columnCount(); ++c)
        entete << Grid1->horizontalHeaderItem(c)->text();
    r.paliers << entete;
    for (int i = 0; i < Grid1->rowCount(); ++i) {
        QStringList rang;
        for (int c = 0; c < Grid1->columnCount(); ++c)
            rang << Grid1->item(i, c)->text();
        r.paliers << rang;
    }
    if (m_strategie)
        r.notes << Text5->toPlainText();
    return Dessins::ecrirePdf(chemin, r, { Picture1->image() });
}

void Historique1::enregistrer(const char* extension, bool (Historique1::*ecrire)(const QString&) const)
{
    // The box runs its own loop, in which the window may be closed.
    const Fenetre::Occupee occupee(this);
    // The file is written only after a path is chosen and occupee.chargee() still holds once the
    // dialog returns; a failed write is reported with the native path.
    Garde::operation(IdRapport::Simulation, [this, extension, ecrire, &occupee] {
        if (!m_retro)
            return;
        const QString ext = QString::fromLatin1(extension);
        const QString chemin = Fenetre::cheminEnregistrement(this, texte("TitreEnregistrer").arg(ext.toUpper()),
            texte("NomFichier").arg(m_format.id) + QLatin1Char('.') + ext, QStringLiteral("%1 (*.%2)").arg(ext.toUpper(), ext), ext);
        if (!chemin.isEmpty() && occupee.chargee() && !(this->*ecrire)(chemin))
            refuser(texte("EcritureImpossible").arg(QDir::toNativeSeparators(chemin)), nullptr);
    });
}

void Historique1::Command5_Click()
{
    // The download handles the window's events as it goes: the window may be
    // closed meanwhile.
    const Fenetre::Occupee occupee(this);
    Garde::operation(IdRapport::Simulation, [this, &occupee] {
        // No update during a run, without an address, or with refused eras.
        if (enCours() || m_adresse.isEmpty() || !m_refusEpoques.isEmpty())
            return;
        // These stay disabled for the whole download and are re-enabled below only if
        // occupee.chargee() holds.
        for (QWidget* w : std::initializer_list<QWidget*> { Combo1, Command4, Command5, Command1 })
            w->setEnabled(false);
        Label9->setText(texte("MajEnCours"));
        const QString copie = MiseAJour::chemin(dossierReglages(), m_format.id);
        const MiseAJour::Resultat r = MiseAJour::mettreAJour(m_contexte.reseau, m_adresse, copie, m_epoques);
        // If occupee.chargee() no longer holds, the function returns before any widget is touched.
        if (!occupee.chargee())
            return;
        Combo1->setEnabled(true);
        Command4->setEnabled(true);
        montrerHistoire();
        if (!r.reussi) {
            Label9->setText(m_etat);
            // The reason key is "Maj" followed by the failure code; an empty lookup shows the raw
            // code.
            const QString raison = texte(qPrintable(QStringLiteral("Maj") + r.echec));
            refuser(texte("MajEchec").arg(raison.isEmpty() ? r.echec : raison), nullptr);
            return;
        }
        // The saved source is added if new and selected, then loaded; ouvrir clears any earlier
        // results.
        remplirSources();
        Combo1->setCurrentIndex(Combo1->findData(SourceGardee));
        ouvrir(copie);
        const QLocale l = locale();
        m_etat = texte("MajFaite").arg(l.toString(r.ajoutes), l.toString(r.total));
        Label9->setText(m_etat);
        // Changes between old and new copy are listed one per line after a count.
        if (!r.changements.isEmpty()) {
            QStringList lignes;
            for (const MiseAJour::Changement& c : r.changements)
                lignes << texte("MajChangement").arg(date(c.date), c.avant, c.apres);
            m_contexte.plateforme.boiteMessage(texte("MajChangements").arg(l.toString(r.changements.size())) + QStringLiteral("\r\n")
                    + lignes.join(QStringLiteral("\r\n")),
                texte("TitreMaj"), Plateforme::Boutons::Ok, Plateforme::Icone::Information);
        }
    });
}

void Historique1::closeEvent(QCloseEvent* evenement)
{
    Garde::operation(IdRapport::Simulation, [this] {
        // A running worker is stopped and joined before the window closes.
        if (m_travail)
            finirTravail();
    });
    evenement->accept();
}
