/*
 * Drives the lifetime simulation window. It reads the lifetime count, the share and an optional
 * wheel from the fields, starts a Vies::Execution, and polls it with a timer. It gathers the
 * result on a separate thread and shows it as two tables and two pictures, which can be saved as
 * PNG, CSV or PDF. Command1_Click starts a run, Command2_Click only asks it to stop, and suivre
 * notices the end. finirExecution stops the workers, waits for them and re-enables the controls;
 * it is called after a finished or failed run and on close. The field texts are remembered between
 * sessions through the context's souvenirs.
 */
#include "windows/Vies1.h"

#include "base/Ecriture.h"
#include "base/Garde.h"
#include "base/Sections.h"
#include "figures/Sorties.h"
#include "drawing/Dessins.h"
#include "engine/Demandes.h"
#include "files/Profil.h"
#include "files/Souvenirs.h"
#include "lottery/Argent.h"
#include "lottery/Catalogue.h"
#include "game/Simulation.h"
#include "game/Tirage.h"
#include "windows/Fenetre.h"
#include "windows/ImageVies.h"
#include "windows/Tableau.h"
#include "windows/VuesVies.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QJsonObject>
#include <QFile>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>

namespace {

// Rebuilds a table from rows of text. With entete, the first row becomes the header labels and is
// left out of the body. The column count is that of the longest row, header included, and shorter
// rows leave empty cells.
void remplirTable(Tableau* grille, const QList<QStringList>& lignes, bool entete)
{
    // clear drops every item and header label left by the previous result.
    grille->clear();
    const QList<QStringList> corps = entete && !lignes.isEmpty() ? lignes.mid(1) : lignes;
    int colonnes = 0;
    for (const QStringList& l : lignes)
        colonnes = std::max(colonnes, int(l.size()));
    grille->setColumnCount(colonnes);
    grille->setRowCount(int(corps.size()));
    if (entete && !lignes.isEmpty())
        grille->setHorizontalHeaderLabels(lignes.front());
    for (int i = 0; i < corps.size(); ++i)
        for (int j = 0; j < corps[i].size(); ++j)
            grille->setItem(i, j, new QTableWidgetItem(corps[i][j]));
    // Columns are fitted after every cell is in place.
    grille->ajuster();
}

// The progress is looked at every PasSuivi ms; the end of a stopped or
// finished run every PasFin ms.
constexpr int PasSuivi = 40;
constexpr int PasFin = 5;

} // namespace

// m_habitude and m_habitudeMontree start as the base habit, so a run that fails before any result
// restores that habit. m_recolte turns a finished execution into its result; suivre copies it into
// the gathering thread.
Vies1::Vies1(Contexte& contexte, Vies::Habitude habitude, QList<Format> formats, QWidget* parent)
    : QWidget(parent)
    , m_contexte(contexte)
    , m_base(std::move(habitude))
    , m_habitude(m_base)
    , m_habitudeMontree(m_base)
    , m_formats(std::move(formats))
    , m_recolte([](const Vies::Execution& execution) { return execution.resultat(); })
{
    Fenetre::preparerExtensible(this, "Vies1");
    Fenetre::peindreEnVert(this);
    Label1 = VuesVies::controle<QLabel>(this, "Label1");
    Label2 = VuesVies::controle<QLabel>(this, "Label2");
    Text1 = VuesVies::controle<QLineEdit>(this, "Text1");
    Text1->setText(QString::number(Vies::ViesParDefaut));
    // Nine characters bound the lifetime count; Demandes::vies still judges the value.
    Text1->setMaxLength(9);
    Label2->setBuddy(Text1);
    Check1 = VuesVies::controle<QCheckBox>(this, "Check1");
    // The option box is usable only when the format has an option.
    Check1->setEnabled(m_base.format.option.has_value());
    Check1->setChecked(m_base.option);
    Label4 = VuesVies::controle<QLabel>(this, "Label4");
    Text2 = VuesVies::controle<QLineEdit>(this, "Text2");
    // The default share is the whole ticket: 1 of 1.
    Text2->setText(QStringLiteral("1/1"));
    Text2->setMaxLength(15);
    Label4->setBuddy(Text2);
    Label5 = VuesVies::controle<QLabel>(this, "Label5");
    Text3 = VuesVies::controle<QLineEdit>(this, "Text3");
    // The wheel size is typed in at most three characters and is optional: an empty field keeps
    // the habit's lines.
    Text3->setMaxLength(3);
    Label5->setBuddy(Text3);
    Command1 = VuesVies::controle<QPushButton>(this, "Command1");
    Command2 = VuesVies::controle<QPushButton>(this, "Command2");
    Command2->setEnabled(false);
    Command3 = VuesVies::controle<QPushButton>(this, "Command3");
    Command4 = VuesVies::controle<QPushButton>(this, "Command4");
    Command5 = VuesVies::controle<QPushButton>(this, "Command5");
    Command6 = VuesVies::controle<QPushButton>(this, "Command6");
    Command7 = VuesVies::controle<QPushButton>(this, "Command7");
    ProgressBar1 = VuesVies::controle<QProgressBar>(this, "ProgressBar1");
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setTextVisible(false);
    Label3 = VuesVies::controle<QLabel>(this, "Label3");
    Label3->setWordWrap(true);
    Grid1 = VuesVies::table(this, "Grid1");
    // Label and value: a heading would only number them.
    Grid1->horizontalHeader()->hide();
    Grid2 = VuesVies::table(this, "Grid2");
    Picture1 = VuesVies::controle<ImageVies>(this, "Picture1");
    Picture2 = VuesVies::controle<ImageVies>(this, "Picture2");
    Fenetre::rendreLisible(this);

    auto* haut = new QHBoxLayout;
    haut->addWidget(Label2);
    haut->addWidget(Text1);
    for (QWidget* w : std::initializer_list<QWidget*> { Command1, Command2, ProgressBar1 })
        haut->addWidget(w);
    auto* reglages = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> { Check1, Label4, Text2, Label5, Text3 })
        reglages->addWidget(w);
    reglages->addStretch();
    auto* milieu = new QHBoxLayout;
    milieu->addWidget(Grid1);
    milieu->addWidget(Grid2);
    auto* images = new QHBoxLayout;
    images->addWidget(Picture1);
    images->addWidget(Picture2);
    auto* bas = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> { Command3, Command4, Command5, Command6 })
        bas->addWidget(w);
    bas->addStretch();
    bas->addWidget(Command7);
    auto* tout = new QVBoxLayout(this);
    tout->addWidget(Label1);
    tout->addLayout(haut);
    tout->addLayout(reglages);
    tout->addWidget(Label3);
    tout->addLayout(milieu);
    tout->addLayout(images);
    tout->addLayout(bas);

    connect(Command1, &QPushButton::clicked, this, &Vies1::Command1_Click);
    // Return in any of the three fields starts a run, like the button.
    for (QLineEdit* t : { Text1, Text2, Text3 })
        connect(t, &QLineEdit::returnPressed, this, &Vies1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Vies1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Vies1::Command3_Click);
    // The three save buttons share enregistrer and pass it the matching writer as a member
    // pointer.
    connect(Command4, &QPushButton::clicked, this, [this] { enregistrer("png", &Vies1::enregistrerPng); });
    connect(Command5, &QPushButton::clicked, this, [this] { enregistrer("csv", &Vies1::enregistrerCsv); });
    connect(Command6, &QPushButton::clicked, this, [this] { enregistrer("pdf", &Vies1::enregistrerPdf); });
    connect(Command7, &QPushButton::clicked, this, &QWidget::close);
    m_timer.setInterval(PasSuivi);
    connect(&m_timer, &QTimer::timeout, this, &Vies1::suivre);
    // The texts are set first; restaurer then overwrites the default field values with remembered
    // ones.
    Form_Load();
    restaurer();
}

namespace {

const QString Souvenir = QStringLiteral("Vies");

} // namespace

// Only string values are taken; a missing or non-string key keeps the field's default.
void Vies1::restaurer()
{
    const QJsonObject v = m_contexte.souvenirs.valeurs(Souvenir);
    if (const QJsonValue t = v.value(QStringLiteral("vies")); t.isString())
        Text1->setText(t.toString());
    if (const QJsonValue t = v.value(QStringLiteral("part")); t.isString())
        Text2->setText(t.toString());
    // A wheel is of its format's numbers.
    if (v.value(QStringLiteral("format")).toString() == m_base.format.id)
        Text3->setText(v.value(QStringLiteral("roue")).toString());
}

// Stores the raw field texts, including any text that failed to read, along with the format id
// that restaurer checks.
void Vies1::retenir()
{
    m_contexte.souvenirs.retenir(Souvenir, {
        { QStringLiteral("vies"), Text1->text() },
        { QStringLiteral("part"), Text2->text() },
        { QStringLiteral("format"), m_base.format.id },
        { QStringLiteral("roue"), Text3->text() },
    });
}

Vies1::~Vies1()
{
    // Only asks a running execution to stop; finirExecution is not called here.
    if (m_execution)
        m_execution->arreter();
}

QString Vies1::texte(const char* cle) const
{
    return m_contexte.langue.TexteLangue(Sections::Vies, QString::fromLatin1(cle));
}

void Vies1::fixerVies(std::uint64_t vies)
{
    Text1->setText(QString::number(vies));
}

// Records the draw count asked for elsewhere, then rewrites the texts so that Label6 can show the
// limit.
void Vies1::indiquerPlafond(std::uint64_t tiragesDemandes)
{
    m_tiragesDemandes = tiragesDemandes;
    Form_Load();
}

void Vies1::Form_Load()
{
    Garde::operation(IdRapport::Simulation, [this] {
        setWindowTitle(texte("Titre"));
        const QLocale locale = m_contexte.langue.locale();
        // The years per lifetime are draws divided by weeks per year times draws per week.
        // parSemaine is floored at 1 to keep the division defined.
        Label1->setText(texte("Habitude").arg(Catalogue::nom(m_base.format, Catalogue::codeLangue(m_contexte.langue)))
                            .arg(locale.toString(qulonglong(m_base.lignes.size())))
                            .arg(m_base.parSemaine)
                            .arg(locale.toString(double(m_base.tirages) / (Vies::SemainesParAn * std::max(1, m_base.parSemaine)), 'f', 1)));
        Label2->setText(texte("Vies"));
        Check1->setText(texte("Option"));
        Label4->setText(texte("Part"));
        Label5->setText(texte("Roue"));
        for (QLabel* l : { Label4, Label5 })
            l->setMinimumWidth(int(std::ceil(QFontMetricsF(l->font(), l).horizontalAdvance(l->text()))) + 2 * l->margin() + 4);
        Check1->setMinimumWidth(Check1->sizeHint().width());
        // Room for the whole text, its mark of the access key included.
        Label2->setMinimumWidth(int(std::ceil(QFontMetricsF(Label2->font(), Label2).horizontalAdvance(Label2->text()))) + 2 * Label2->margin() + 4);
        Command1->setText(texte("Lancer"));
        Command2->setText(texte("Annuler"));
        Command3->setText(texte("Comparer"));
        Command4->setText(texte("Png"));
        Command5->setText(texte("Csv"));
        Command6->setText(texte("Pdf"));
        Command7->setText(texte("Fermer"));
        ProgressBar1->setAccessibleName(texte("Barre"));
        Grid1->setAccessibleName(texte("Chiffres"));
        Grid2->setAccessibleName(texte("Paliers"));
        // With a result on screen, montrerResultat redoes its tables, pictures and descriptions in
        // the new language. Without one, only the picture names are set.
        if (m_resultat.vies > 0)
            montrerResultat();
        else {
            Picture1->setAccessibleName(texte("Histogramme"));
            Picture2->setAccessibleName(texte("Chemins"));
        }
        // The draws asked for in the simulation window, when a lifetime here
        // holds fewer.
        // A label only then, under the habit's.
        if (m_tiragesDemandes != 0 && m_tiragesDemandes != m_base.tirages) {
            // Label6 is created on first need and inserted just under Label1, as the second item
            // of the main layout.
            if (!Label6) {
                Label6 = VuesVies::controle<QLabel>(this, "Label6");
                Label6->setWordWrap(true);
                static_cast<QVBoxLayout*>(layout())->insertWidget(1, Label6);
            }
            Label6->setText(texte("Plafond")
                                .arg(locale.toString(qulonglong(m_tiragesDemandes)), locale.toString(qulonglong(Vies::TiragesMax)),
                                    locale.toString(qulonglong(m_base.tirages)),
                                    locale.toString(double(m_base.tirages) / (Vies::SemainesParAn * std::max(1, m_base.parSemaine)), 'f', 1)));
        }
        // An open comparison window is relabelled too.
        if (m_comparaison)
            m_comparaison->Form_Load();
    });
}

void Vies1::Command1_Click()
{
    Garde::operation(IdRapport::Simulation, [this] {
        // A second start is ignored while a run is in progress.
        if (enCours())
            return;
        const std::uint64_t vies = Simulation::lireNombre(Text1->text(), m_contexte.langue.locale());
        if (!Demandes::vies(vies).accepte()) {
            refuser(texte("ViesInvalides").arg(m_contexte.langue.locale().toString(qulonglong(Vies::ViesMax))), Text1);
            return;
        }
        Vies::Demande d;
        if (!lireHabitude(d.habitude))
            return;
        retenir();
        d.vies = vies;
        // A fixed seed is reused for every run; otherwise each run draws a fresh seed.
        if (!m_graineFixee)
            m_graine = Xoshiro::graine();
        d.graine = m_graine;
        m_execution = std::make_unique<Vies::Execution>();
        // If lancer throws, the execution is dropped and the controls are left as they were, so
        // nothing is marked running.
        try {
            m_execution->lancer(d);
        } catch (const std::exception&) {
            m_execution.reset();
            refuser(texte("Refusee"), nullptr);
            return;
        }
        // The habit is committed only once the run has actually started.
        m_habitude = d.habitude;
        Command1->setEnabled(false);
        Command2->setEnabled(true);
        Text1->setEnabled(false);
        ProgressBar1->setValue(0);
        // Polling starts at the slower PasSuivi pace.
        m_timer.start(PasSuivi);
    });
}

void Vies1::refuser(const QString& message, QWidget* controle)
{
    // The box's title comes from the Main section's MsgErreur text. Focus then goes to the
    // offending field, when one is given.
    m_contexte.plateforme.boiteMessage(message, m_contexte.langue.TexteLangue(Sections::Main, QStringLiteral("MsgErreur")),
        Plateforme::Boutons::Ok, Plateforme::Icone::Erreur);
    if (controle)
        controle->setFocus();
}

bool Vies1::lireHabitude(Vies::Habitude& h)
{
    // Starts from the base habit each time, so a wheel from an earlier read never lingers.
    h = m_base;
    h.option = h.format.option && Check1->isChecked();
    // The share: "k/n", k of the group's n shares.
    const QStringList part = Text2->text().split(QLatin1Char('/'));
    // Text without exactly one slash gives 0/0, which Demandes::part then judges.
    const std::uint64_t k = part.size() == 2 ? Simulation::lireNombre(part[0], m_contexte.langue.locale()) : 0;
    const std::uint64_t n = part.size() == 2 ? Simulation::lireNombre(part[1], m_contexte.langue.locale()) : 0;
    if (!Demandes::part(k, n).accepte()) {
        refuser(texte("PartInvalide").arg(m_contexte.langue.locale().toString(Vies::PartsMax)), Text2);
        return false;
    }
    // The int casts happen only after Demandes::part has accepted k and n.
    h.parts = int(k);
    h.partsGroupe = int(n);
    // The wheel: every combination of the numbers 1 to K, in place of the lines.
    if (!Text3->text().trimmed().isEmpty()) {
        const std::uint64_t nombre = Simulation::lireNombre(Text3->text(), m_contexte.langue.locale());
        const Format& f = h.format;
        const int choisis = f.principal.choisis;
        if (!Demandes::roue(f, nombre).accepte()) {
            refuser(texte("RoueInvalide").arg(choisis).arg(f.principal.taille).arg(m_contexte.langue.locale().toString(qulonglong(Moteur::LignesMax))), Text3);
            return false;
        }
        std::vector<int> numeros, second;
        // A wheel of 8 covers every line drawn from the numbers 1 to 8. Any second pool always
        // uses its first choisis numbers.
        for (int i = 1; i <= int(nombre); ++i)
            numeros.push_back(i);
        for (int i = 1; f.second && i <= f.second->choisis; ++i)
            second.push_back(i);
        // The wheel's lines replace the habit's lines entirely.
        h.lignes.clear();
        for (Moteur::Choix& c : Vies::roue(f, numeros, second))
            h.lignes.emplace_back(std::move(c));
    }
    return true;
}

void Vies1::Command2_Click()
{
    Garde::operation(IdRapport::Simulation, [this] {
        // Cancelling never blocks the window; suivre sees the execution finish and calls
        // finirExecution.
        if (m_execution) {
            m_execution->arreter();
            // The workers stop within a chunk: look again soon.
            m_timer.setInterval(PasFin);
        }
    });
}

void Vies1::Command3_Click()
{
    Garde::operation(IdRapport::Simulation, [this] {
        // Without a comparison window, one is built from the fields as read now. Otherwise the
        // existing one is shown as it is.
        if (!m_comparaison) {
            const std::uint64_t vies = Simulation::lireNombre(Text1->text(), m_contexte.langue.locale());
            if (!Demandes::vies(vies).accepte()) {
                refuser(texte("ViesInvalides").arg(m_contexte.langue.locale().toString(qulonglong(Vies::ViesMax))), Text1);
                return;
            }
            Vies::Habitude habitude;
            if (!lireHabitude(habitude))
                return;
            retenir();
            m_comparaison = new Comparaison1(m_contexte, habitude, m_formats, vies, m_graineFixee ? m_graine : Xoshiro::graine());
            // The comparison window deletes itself when closed.
            m_comparaison->setAttribute(Qt::WA_DeleteOnClose);
        }
        Fenetre::montrer(m_comparaison);
    });
}

void Vies1::suivre()
{
    // A failure of the run, raised as its figures are gathered: reported,
    // and the view ready for another.
    if (!Garde::operation(IdRapport::Simulation, [this] {
        // A late tick after the run was cleaned up does nothing.
        if (!m_execution)
            return;
        // Two phases: while no gathering future exists, the tick shows progress and waits for the
        // workers; afterwards it only checks the future.
        if (!m_calcul.valid()) {
            // total is floored at 1 to avoid dividing by zero. The bar runs from 0 to 1000, so 250
            // of 1000 lifetimes done shows 250.
            const std::uint64_t total = std::max<std::uint64_t>(1, m_execution->total());
            ProgressBar1->setValue(int(1000 * m_execution->fait() / total));
            if (!m_execution->fini())
                return;
            // A million nets to sort: the window keeps handling its events.
            m_calcul = std::async(std::launch::async, [recolte = m_recolte, execution = m_execution.get()] { return recolte(*execution); });
            m_timer.setInterval(PasFin);
        }
        // A zero-length wait just tests readiness, so the tick never blocks the window.
        if (m_calcul.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        m_timer.stop();
        // get() rethrows a failure of the gathering; Garde::operation then returns false and the
        // cleanup below runs.
        Vies::Resultat resultat = m_calcul.get();
        // The result is taken before finirExecution, which empties the future and drops the
        // execution.
        finirExecution();
        m_resultat = std::move(resultat);
        m_habitudeMontree = m_habitude;
        m_graineMontree = m_graine;
        // Where the run stopped: all of it unless cancelled.
        ProgressBar1->setValue(m_resultat.demandees ? int(1000 * m_resultat.vies / m_resultat.demandees) : 1000);
        montrerResultat();
    }))
        Garde::operation(IdRapport::Simulation, [this] {
            // On failure, the run is stopped and the habit and seed of the result last shown are
            // restored, so the figures on screen still match them.
            finirExecution();
            m_habitude = m_habitudeMontree;
            m_graine = m_graineMontree;
        });
}

// Stops and waits for the workers first, then for any gathering still running, before the
// execution is released. The gathering task holds a raw pointer to that execution.
void Vies1::finirExecution()
{
    m_timer.stop();
    if (m_execution) {
        m_execution->arreter();
        m_execution->attendre();
    }
    if (m_calcul.valid())
        m_calcul.wait();
    // An empty future tells suivre, through valid(), that no gathering is pending.
    m_calcul = {};
    m_execution.reset();
    Command1->setEnabled(true);
    Command2->setEnabled(false);
    Text1->setEnabled(true);
}

void Vies1::montrerResultat()
{
    const FichierLangue& langue = m_contexte.langue;
    const QLocale locale = m_contexte.langue.locale();
    // Figures and texts follow m_habitude, the habit of the run that produced m_resultat.
    const Sorties::Figures f = VuesVies::figures(m_habitude, langue);
    const Sorties::ViesJouees vies { m_resultat, m_graine };
    Label3->setText(Sorties::enteteVies(f, vies, langue, locale).join(QLatin1Char('\n')));
    remplirTable(Grid1, Sorties::chiffresVies(f, vies, langue, locale), false);
    remplirTable(Grid2, Sorties::paliersVies(f, vies, langue, locale), true);
    const QString devise = m_habitude.format.devise;
    const Vies::Resultat& r = m_resultat;
    // The hover reads the lifetimes shown, which change only with the pictures.
    Picture1->montrer(Dessins::histogrammeNets(r, VuesVies::textesImages(langue, m_habitude, r, false)),
        [this](double x, double) { return VuesVies::classeSous(m_contexte.langue, m_resultat, m_habitude.format.devise, x); });
    Picture2->montrer(Dessins::cheminsVies(r, VuesVies::textesImages(langue, m_habitude, r, true)),
        [this](double x, double) { return VuesVies::valeurChemin(m_contexte.langue, m_resultat, m_habitude.format.devise, x); });
    Picture1->setAccessibleName(texte("Histogramme"));
    Picture1->setAccessibleDescription(VuesVies::resumeHistogramme(langue, r, devise));
    Picture2->setAccessibleName(texte("Chemins"));
    // The description is set only when there are paths. front().back() is the first path's last
    // value, and the expected value is rounded to whole units.
    if (!r.chemins.empty())
        Picture2->setAccessibleDescription(texte("DescChemins")
            .arg(locale.toString(qulonglong(r.chemins.size())), Argent::afficher({ r.chemins.front().back(), devise }, locale),
                Argent::afficher({ qint64(std::llround(r.attendu)), devise }, locale)));
    Picture1->setToolTip({});
    Fenetre::agrandir(this);
}

bool Vies1::enregistrerPng(const QString& chemin) const
{
    // Nothing is written without a result; otherwise the first picture's image is written.
    return m_resultat.vies > 0 && Dessins::ecrirePng(chemin, Picture1->image());
}

bool Vies1::enregistrerCsv(const QString& chemin) const
{
    if (m_resultat.vies == 0)
        return false;
    const Sorties::Figures f = VuesVies::figures(m_habitude, m_contexte.langue);
    const Sorties::ViesJouees vies { m_resultat, m_graine };
    // The tier figures go to the chosen path and the totals to a second path derived from it by
    // Sorties::cheminTotaux. Both writes must succeed.
    return Ecriture::ecrire(chemin, Sorties::csvPaliers(f, vies, m_contexte.langue))
        && Ecriture::ecrire(Sorties::cheminTotaux(chemin), Sorties::csvTotaux(f, vies, m_contexte.langue));
}

bool Vies1::enregistrerPdf(const QString& chemin) const
{
    if (m_resultat.vies == 0)
        return false;
    const Sorties::Figures f = VuesVies::figures(m_habitude, m_contexte.langue);
    return Dessins::ecrirePdf(chemin, Sorties::resume(f, { m_resultat, m_graine }, m_contexte.langue, m_contexte.langue.locale()),
        { Picture1->image(), Picture2->image() });
}

// Builds the dialog title key from the extension, so "png" gives TitrePng, and the default file
// name from the format id.
void Vies1::enregistrer(const char* extension, bool (Vies1::*ecrire)(const QString&) const)
{
    // The box runs its own loop, in which the window may be closed.
    const Fenetre::Occupee occupee(this);
    Garde::operation(IdRapport::Simulation, [this, extension, ecrire, &occupee] {
        if (m_resultat.vies == 0)
            return;
        const QString ext = QString::fromLatin1(extension);
        const QString titre = texte(qPrintable(QStringLiteral("Titre") + ext.at(0).toUpper() + ext.mid(1)));
        const QString nom = texte("NomFichier").arg(m_habitude.format.id) + QLatin1Char('.') + ext;
        const QString chemin = Fenetre::cheminEnregistrement(this, titre, nom,
            QStringLiteral("%1 (*.%2)").arg(ext.toUpper(), ext), ext);
        // Writes only when a path was chosen and occupee.chargee() holds after the dialog. A
        // failed write shows an error with the path in native separators.
        if (!chemin.isEmpty() && occupee.chargee() && !(this->*ecrire)(chemin))
            m_contexte.plateforme.boiteMessage(texte("EcritureImpossible").arg(QDir::toNativeSeparators(chemin)),
                m_contexte.langue.TexteLangue(Sections::Main, QStringLiteral("MsgErreur")), Plateforme::Boutons::Ok,
                Plateforme::Icone::Erreur);
    });
}

// Stops any run and closes the comparison window, then always accepts the close.
void Vies1::closeEvent(QCloseEvent* evenement)
{
    Garde::operation(IdRapport::Simulation, [this] {
        if (m_execution)
            finirExecution();
        if (m_comparaison)
            m_comparaison->close();
    });
    evenement->accept();
}
