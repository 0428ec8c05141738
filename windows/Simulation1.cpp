/*
 * Runs the lottery simulation window. The player picks a format, the picks or quick picks, the
 * lines per game, the draws a week, a jackpot and a count of draws or years. Command1 then starts
 * a Moteur::Execution, and a 50 ms timer polls it through suivre until it is finished. terminer
 * then collects the result, and montrerResultat fills the grid, the chart and the labels under the
 * grid. choisirFormat rebuilds everything that depends on the format (view, odds, result, presets,
 * grid rows) and then calls Form_Load, which writes every text in the current language. restaurer
 * and retenir read and save the fields under the "Simulation" key of souvenirs. The gain table,
 * lifetime, history and help windows are made on demand, and several of them are closed when the
 * format changes or this window closes.
 */
#include "windows/Simulation1.h"

#include "base/DossierProgramme.h"
#include "base/Garde.h"
#include "base/Nombre.h"
#include "base/Sections.h"
#include "base/Echec.h"
#include "engine/Demandes.h"
#include "figures/Sorties.h"
#include "files/Profil.h"
#include "files/Souvenirs.h"
#include "lottery/Argent.h"
#include "lottery/Nombres.h"
#include "game/SessionConfig.h"
#include "game/Simulation.h"
#include "game/Statistiques.h"
#include "game/Tirage.h"
#include "platform/Plateforme.h"
#include "windows/Aide1.h"
#include "windows/Fenetre.h"
#include "windows/Graphique.h"
#include "windows/TableGains.h"
#include "windows/Tableau.h"
#include "windows/ValeurBillet.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCollator>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// The years of a lifetime played in the lifetime view when the draws asked
// for here are more than a lifetime holds.
constexpr int AnsParVie = 50;

template <class W>
W* placer(QWidget* parent, const char* nom)
{
    // The widget is parented to `parent`, so Qt deletes it along with the window. The object name
    // is set for the window's helpers to find.
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(nom));
    return w;
}

// An em dash fills cells that have no figure yet.
const QString Tiret = QStringLiteral("\u2014");

// Weeks a year, as the game's 104 draws a year count them.
constexpr int SemainesParAn = Format::SemainesParAn;
constexpr int ParSemaineMax = Demandes::ParSemaineMax;

QString nombre(std::uint64_t n, const QLocale& locale)
{
    return locale.toString(qulonglong(n));
}

QString duree(double secondes, const QLocale& locale)
{
    // The number of decimals drops as the figure grows: 0.5 s gives "0.50", 3.4 gives "3.4", and
    // 42.7 gives "43".
    return locale.toString(secondes, 'f', secondes < 1 ? 2 : secondes < 10 ? 1 : 0);
}

QString taux(const Exact::Fraction& f, const QLocale& locale)
{
    // The fraction is scaled to percent and rounded to one decimal in the locale's form, so 3/8
    // gives 37.5 with the locale's percent sign.
    return Nombres::pourcent(Exact::decimal(f * Exact::Fraction(100), 1, locale), locale);
}

// The program's own game, should its file be missing: seven of 49, a tier
// for each number of matches.
Format classiqueDeSecours()
{
    Format f;
    f.id = Catalogue::Classique;
    f.principal = { 49, 7, 7, {} };
    // The two draw days set the format's default draws a week to 2.
    f.jours = { Qt::Wednesday, Qt::Saturday };
    // Tiers are appended from 7 matches down to 0, so tier 0 is the top. This is the order
    // Presentation::palier reverses for the game's rows.
    for (int k = 7; k >= 0; --k) {
        Palier p;
        p.nom = { QString::number(k), QString::number(k) };
        p.condition.principal = compte(k);
        f.paliers.append(p);
    }
    return f;
}

} // namespace

Simulation1::Simulation1(Contexte& contexte, std::function<QStringList()> picks, QWidget* parent)
    : QWidget(parent)
    , m_contexte(contexte)
    , m_picks(std::move(picks))
    , m_catalogue(contexte.programme.dossier(), QFileInfo(contexte.session.chemin()).absolutePath())
{
    Fenetre::preparerExtensible(this, "Simulation1");
    Fenetre::peindreEnVert(this);

    Label7 = placer<QLabel>(this, "Label7");
    Combo2 = placer<QComboBox>(this, "Combo2");
    Label7->setBuddy(Combo2);
    Command4 = placer<QPushButton>(this, "Command4");
    Command5 = placer<QPushButton>(this, "Command5");
    Command6 = placer<QPushButton>(this, "Command6");
    Label8 = placer<QLabel>(this, "Label8");
    Text2 = placer<QLineEdit>(this, "Text2");
    Label8->setBuddy(Text2);
    Label9 = placer<QLabel>(this, "Label9");
    Text3 = placer<QLineEdit>(this, "Text3");
    Label9->setBuddy(Text3);
    Check1 = placer<QCheckBox>(this, "Check1");
    Label10 = placer<QLabel>(this, "Label10");
    Text4 = placer<QLineEdit>(this, "Text4");
    Label10->setBuddy(Text4);
    Label11 = placer<QLabel>(this, "Label11");
    Text5 = placer<QLineEdit>(this, "Text5");
    Label11->setBuddy(Text5);
    for (QLineEdit* t : { Text4, Text5 }) {
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setMaxLength(6);
        // Each box is wide enough for seven zeros plus a margin, which is more than its six
        // characters.
        t->setMaximumWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    }
    // Tonight's jackpot, which the run plays and the line's value reads.
    Label12 = placer<QLabel>(this, "Label12");
    Text6 = placer<QLineEdit>(this, "Text6");
    Text6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text6->setMaxLength(24);
    Label12->setBuddy(Text6);
    Label1 = placer<QLabel>(this, "Label1");
    Combo1 = placer<QComboBox>(this, "Combo1");
    Text1 = placer<QLineEdit>(this, "Text1");
    Text1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text1->setMaxLength(20);
    Label1->setBuddy(Text1);
    Combo3 = placer<QComboBox>(this, "Combo3");
    Command1 = placer<QPushButton>(this, "Command1");
    Command2 = placer<QPushButton>(this, "Command2");
    Command2->setEnabled(false);
    ProgressBar1 = placer<QProgressBar>(this, "ProgressBar1");
    // The bar counts in tenths of a percent, and suivre and terminer scale progress to 1000.
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Label2 = placer<QLabel>(this, "Label2");
    // The status line changes as the run goes: it takes the room there is.
    Label2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Grid1 = placer<Tableau>(this, "Grid1");
    Grid1->setColumnCount(Presentation::Colonnes);
    // The tier is a column of its own, under a heading; the row headers
    // would only repeat it.
    Grid1->verticalHeader()->hide();
    Label3 = placer<QLabel>(this, "Label3");
    Label4 = placer<QLabel>(this, "Label4");
    Label5 = placer<QLabel>(this, "Label5");
    Label6 = placer<QLabel>(this, "Label6");
    Label13 = placer<QLabel>(this, "Label13");
    for (QLabel* l : { Label3, Label4, Label5, Label6, Label13 })
        l->setWordWrap(true);
    Picture1 = placer<Graphique>(this, "Picture1");
    Command3 = placer<QPushButton>(this, "Command3");
    CommandAide = placer<QPushButton>(this, "CommandAide");
    Fenetre::rendreLisible(this);

    auto* choix = new QGridLayout;
    const std::initializer_list<QWidget*> rangees[] = {
        { Label7, Combo2, Command4, Command5, Command6 },
        { Label8, Text2, Label9, Text3, Check1 },
        { Label10, Text4, Label11, Text5, Label12, Text6 },
        { Label1, Combo1, Text1, Combo3, Command1, Command2 },
    };
    // Four rows of choices. Fenetre::ranger places each list's widgets across one grid row.
    Fenetre::ranger(choix, rangees);
    auto* etat = new QHBoxLayout;
    etat->addWidget(ProgressBar1, 1);
    etat->addWidget(Label2, 2);
    auto* milieu = new QHBoxLayout;
    milieu->addWidget(Grid1);
    milieu->addWidget(Picture1);
    auto* bas = new QHBoxLayout;
    bas->addWidget(CommandAide);
    bas->addStretch();
    bas->addWidget(Command3);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(choix);
    tout->addLayout(etat);
    tout->addLayout(milieu);
    for (QLabel* l : { Label3, Label4, Label5, Label6, Label13 })
        tout->addWidget(l);
    tout->addLayout(bas);

    setTabOrder(Combo2, Command4);
    setTabOrder(Command4, Command5);
    setTabOrder(Command5, Command6);
    setTabOrder(Command6, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Check1);
    setTabOrder(Check1, Text4);
    setTabOrder(Text4, Text5);
    setTabOrder(Text5, Text6);
    setTabOrder(Text6, Combo1);
    setTabOrder(Combo1, Text1);
    setTabOrder(Text1, Combo3);
    setTabOrder(Combo3, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Grid1);
    setTabOrder(Grid1, CommandAide);
    setTabOrder(CommandAide, Command3);

    // A preset picked again after typing puts its count back: activated
    // comes then, where a change of index does not.
    // Every entry point under the simulation's guard.
    const auto preregle = [this](int index) { Garde::operation(IdRapport::Simulation, [this, index] { Combo1_Click(index); }); };
    const auto saisi = [this] { Garde::operation(IdRapport::Simulation, [this] { suivreSaisie(); }); };
    connect(Combo1, &QComboBox::activated, this, preregle);
    connect(Combo1, &QComboBox::currentIndexChanged, this, preregle);
    connect(Combo2, &QComboBox::currentIndexChanged, this, &Simulation1::Combo2_Click);
    connect(Combo3, &QComboBox::currentIndexChanged, this, saisi);
    // textEdited fires only on typing, not on setText, so restoring or presetting the count does
    // not re-run the matching.
    connect(Text1, &QLineEdit::textEdited, this, saisi);
    connect(Text5, &QLineEdit::textEdited, this, [this] {
        Garde::operation(IdRapport::Simulation, [this] {
            // The year and lifetime presets depend on the draws a week, so they are rebuilt before
            // the typed count is matched against them.
            remplirPrereglages();
            suivreSaisie();
        });
    });
    connect(Check1, &QCheckBox::toggled, this, [this] { Garde::operation(IdRapport::Simulation, [this] { Check1_Click(); }); });
    // textChanged also fires on setText, which is why choisirFormat blocks it while clearing the
    // box.
    connect(Text6, &QLineEdit::textChanged, this, [this] { Garde::operation(IdRapport::Simulation, [this] { montrerValeur(); }); });
    for (QLineEdit* t : { Text1, Text2, Text3, Text4, Text5, Text6 })
        connect(t, &QLineEdit::returnPressed, this, &Simulation1::Command1_Click);
    connect(Command1, &QPushButton::clicked, this, &Simulation1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Simulation1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    connect(Command4, &QPushButton::clicked, this, &Simulation1::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Simulation1::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Simulation1::Command6_Click);
    connect(CommandAide, &QPushButton::clicked, this, &Simulation1::CommandAide_Click);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, &Simulation1::CommandAide_Click);
    // The timer is started and stopped only around a run.
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, &Simulation1::suivre);

    const Format* classique = m_catalogue.trouver(Catalogue::Classique);
    // When the game's file is missing, the built-in fallback format stands in for it.
    choisirFormat(classique ? *classique : classiqueDeSecours());
    // Index 2 is the million-draw preset. Its signal runs Combo1_Click, which writes 1,000,000 and
    // sets the unit to draws, before restaurer may replace both.
    Combo1->setCurrentIndex(2);
    restaurer();
    // The player's format files that did not load are named once, with why,
    // once the window shows: a file that merely dropped out of the list
    // would leave the player guessing.
    if (!m_catalogue.refus().isEmpty())
        QTimer::singleShot(0, this, [this] { Garde::operation(IdRapport::Simulation, [this] { signalerRefus(); }); });
}

void Simulation1::signalerRefus()
{
    QStringList lignes;
    for (const FichierFormat::Refus& r : m_catalogue.refus())
        lignes.append(FichierFormat::message(r, m_contexte.langue));
    // Each refused file takes one line, and all of them fill the one "FormatsRefuses" text.
    m_contexte.plateforme.boiteMessage(remplir(texteFormats("FormatsRefuses"), lignes.join(QStringLiteral("\r\n"))),
        texteFormats("Formats"), Plateforme::Boutons::Ok, Plateforme::Icone::Information);
}

Simulation1::~Simulation1() = default;

QString Simulation1::texte(const char* cle) const
{
    return m_contexte.langue.TexteLangue(Sections::Simulation, QString::fromLatin1(cle));
}

QString Simulation1::texteFormats(const char* cle) const
{
    return m_contexte.langue.TexteLangue(Sections::SimulationFormats, QString::fromLatin1(cle));
}

QString Simulation1::texte(const Presentation::Texte& t) const
{
    return m_contexte.langue.TexteLangue(t.section, t.cle);
}

int Simulation1::parSemaine() const
{
    const std::uint64_t n = Simulation::lireNombre(Text5->text(), m_contexte.langue.locale());
    // An unreadable or refused count gives 0. Callers that multiply or divide by it use qMax(1,
    // ...).
    return Demandes::parSemaine(n).accepte() ? int(n) : 0;
}

std::uint64_t Simulation1::tiragesSaisis() const
{
    const std::uint64_t n = Simulation::lireNombre(Text1->text(), m_contexte.langue.locale());
    // Index 1 of Combo3 is years. Any other index reads the count as draws, and a refused count
    // gives 0.
    if (Combo3->currentIndex() != 1)
        return Demandes::tirages(n, Moteur::TiragesMax).accepte() ? n : 0;
    std::uint64_t tirages = 0;
    // `tirages` starts at 0 and is whatever Demandes::annees leaves there. Years are turned into
    // draws at the draws a week set, with 1 used when that box is invalid.
    Demandes::annees(n, qMax(1, parSemaine()), Moteur::TiragesMax, tirages);
    return tirages;
}

QString Simulation1::annees(std::uint64_t tirages) const
{
    // Years are the draws divided by the draws a week times the weeks a year. At 2 a week, 1,040
    // draws give 10.0 years. m_parSemaineJoue is at least 1 after choisirFormat and each run, so
    // the divisor is never zero.
    return m_contexte.langue.locale().toString(double(tirages) / (double(m_parSemaineJoue) * SemainesParAn), 'f', 1);
}

void Simulation1::choisirFormat(const Format& format)
{
    m_format = format;
    m_vue = Presentation::pour(m_format);
    m_cotes = Cotes::calculer(m_format);
    // The previous format's counts would not match the new rows, so the result is emptied.
    m_resultat = {};
    // A format with no draw days still gets 1 draw a week, and the count never goes above
    // ParSemaineMax.
    m_parSemaineJoue = qBound(1, int(m_format.jours.size()), ParSemaineMax);
    Text5->setText(QString::number(m_parSemaineJoue));
    Text4->setText(QString::number(m_format.lignesParPartie));
    Text2->clear();
    Text3->clear();
    {
        // The box is cleared without running montrerValeur, which is called once below after the
        // jackpot field is set up.
        const QSignalBlocker bloque(Text6);
        Text6->clear();
    }
    const bool jackpot = Cotes::palierJackpot(m_format) >= 0;
    Text6->setEnabled(jackpot);
    // The placeholder shows the format's default jackpot, and the field is writable only when a
    // tier pays a jackpot.
    Text6->setPlaceholderText(jackpot ? montantTexte(Cotes::jackpot(m_format, {})) : QString());
    Text6->setVisible(m_format.avecArgent());
    Label12->setVisible(m_format.avecArgent());
    Text3->setVisible(m_format.second.has_value());
    Label9->setVisible(m_format.second.has_value());
    // The game's own picks are the main window's; a lottery's are typed
    // here, or drawn for each line.
    {
        const QSignalBlocker bloque(Check1);
        Check1->setChecked(m_vue.hasardParDefaut);
    }
    // The box was set with its signal blocked, so the text boxes' state is updated here by a
    // direct call.
    Check1_Click();
    if (m_table)
        m_table->close();
    if (m_historique)
        m_historique->close();
    Command6->setEnabled(Historique1::disponible(m_contexte, m_format.id));
    // A jackpot played under the previous format must not weigh in this one's expected return.
    m_jackpotJoue.reset();
    montrerValeur();

    const int lignes = Presentation::lignes(m_format);
    Grid1->setRowCount(lignes);
    for (int r = 0; r < lignes; ++r) {
        for (int c = 0; c < Presentation::Colonnes; ++c) {
            // Every cell gets an item now, so montrerResultat can set text on item(r, c) for every
            // row and column.
            auto* item = new QTableWidgetItem();
            item->setTextAlignment(c == Presentation::Nom && m_vue.nomCentre ? Qt::AlignCenter
                    : c == Presentation::Nom                                 ? Qt::AlignLeft | Qt::AlignVCenter
                                                                             : Qt::AlignRight | Qt::AlignVCenter);
            Grid1->setItem(r, c, item);
        }
    }
    Grid1->setColumnHidden(Presentation::Gain, !m_vue.argent);
    Grid1->setColumnHidden(Presentation::Gagne, !m_vue.argent);
    ProgressBar1->setValue(0);
    ecrireEtat({});

    // The presets: a year and a lifetime at the format's draws a week, a
    // million, and the average wait for the top tier.
    const Exact::Fraction haut = m_cotes.paliers.isEmpty() ? Exact::Fraction() : m_cotes.paliers.first();
    m_prereglages[3] = haut.estNulle()
        ? 0
        : std::uint64_t(qMin<Exact::Entier>((Exact::Fraction(1) / haut).arrondi(), Moteur::TiragesMax));
    // The texts are written only after the state above, so headings, drum names and presets come
    // from the new format.
    Form_Load();
    suivreSaisie();
}

namespace {

const QString Souvenir = QStringLiteral("Simulation");

} // namespace

void Simulation1::restaurer()
{
    const QJsonObject v = m_contexte.souvenirs.valeurs(Souvenir);
    const Format* f = m_catalogue.trouver(v.value(QStringLiteral("format")).toString());
    // A saved format that is no longer in the catalogue restores nothing, and the defaults stay.
    if (!f)
        return;
    if (f->id != m_format.id)
        choisirFormat(*f);
    // Only string values are restored. A missing or non-string key leaves the field as it is.
    auto remettre = [&v](QLineEdit* champ, const char* cle) {
        const QJsonValue t = v.value(QLatin1String(cle));
        if (t.isString())
            champ->setText(t.toString());
    };
    // The game's picks come from the main window, so the quick-pick state and typed picks are
    // restored only for a lottery.
    if (!m_vue.choixDuJeu) {
        const QSignalBlocker bloque(Check1);
        Check1->setChecked(v.value(QStringLiteral("hasard")).toBool(Check1->isChecked()));
    }
    Check1_Click();
    if (!m_vue.choixDuJeu) {
        remettre(Text2, "principal");
        remettre(Text3, "second");
    }
    remettre(Text4, "lignes");
    remettre(Text5, "parSemaine");
    // The presets are rebuilt after the draws a week are restored, because the year and lifetime
    // presets depend on them.
    remplirPrereglages();
    {
        const QSignalBlocker bloque(Combo3);
        // A stored unit outside 0..1 is clamped. The count is restored afterwards and then matched
        // once to a preset.
        Combo3->setCurrentIndex(qBound(0, v.value(QStringLiteral("unite")).toInt(0), 1));
    }
    remettre(Text1, "nombre");
    suivreSaisie();
}

void Simulation1::retenir()
{
    // Fields are saved as typed, whether valid or not, so restaurer gives back exactly what the
    // player left.
    QJsonObject v {
        { QStringLiteral("format"), m_format.id },
        { QStringLiteral("hasard"), Check1->isChecked() },
        { QStringLiteral("lignes"), Text4->text() },
        { QStringLiteral("parSemaine"), Text5->text() },
        { QStringLiteral("unite"), Combo3->currentIndex() },
        { QStringLiteral("nombre"), Text1->text() },
    };
    // The game's own picks belong to the main window.
    if (!m_vue.choixDuJeu) {
        v.insert(QStringLiteral("principal"), Text2->text());
        v.insert(QStringLiteral("second"), Text3->text());
    }
    m_contexte.souvenirs.retenir(Souvenir, v);
}

void Simulation1::remplirPrereglages()
{
    // A year is the draws a week, at least 1, times the weeks a year. A lifetime is 60 such years.
    // The wait preset at index 3 is set by choisirFormat and kept.
    const std::uint64_t an = std::uint64_t(qMax(1, parSemaine())) * SemainesParAn;
    m_prereglages[0] = an;
    m_prereglages[1] = 60 * an;
    m_prereglages[2] = 1'000'000;
    const int choisi = Combo1->currentIndex();
    // The list is refilled silently, and the earlier index is put back, so a language or per-week
    // change keeps the preset chosen.
    const QSignalBlocker bloque(Combo1);
    Combo1->clear();
    for (const Presentation::Texte& t : Presentation::prereglages(m_format, parSemaine()))
        Combo1->addItem(t.parSemaine ? remplir(texte(t), QString::number(qMax(1, parSemaine()))) : texte(t));
    Combo1->setCurrentIndex(choisi);
}

void Simulation1::Form_Load()
{
    Garde::operation(IdRapport::Simulation, [this] {
        const QString code = Catalogue::codeLangue(m_contexte.langue);
        setWindowTitle(texte("Titre"));
        Label7->setText(texteFormats("Format"));
        Label12->setText(texteFormats("ChampJackpot"));
        Label13->setAccessibleName(texteFormats("TitreValeur"));
        {
            const QSignalBlocker bloque(Combo2);
            Combo2->clear();
            // The game's own first, then the others by their name as the
            // player's language sorts them.
            std::vector<std::pair<QString, QString>> noms;
            for (const Format& f : m_catalogue.formats())
                noms.emplace_back(Catalogue::nom(f, code), f.id);
            QCollator collation { QLocale(code) };
            collation.setNumericMode(true);
            // The game comes first and the rest follow in collation order. Numeric mode puts "Loto
            // 2" before "Loto 10", and stable_sort keeps equal names in catalogue order.
            std::stable_sort(noms.begin(), noms.end(), [&collation](const auto& a, const auto& b) {
                const bool classiqueA = a.second == Catalogue::Classique, classiqueB = b.second == Catalogue::Classique;
                if (classiqueA != classiqueB)
                    return classiqueA;
                return collation.compare(a.first, b.first) < 0;
            });
            for (const auto& [nom, id] : noms)
                Combo2->addItem(nom, id);
            // A format outside the catalogue, such as the built-in fallback, is still listed so
            // that findData finds it.
            if (!m_catalogue.trouver(m_format.id))
                Combo2->addItem(Catalogue::nom(m_format, code), m_format.id);
            Combo2->setCurrentIndex(Combo2->findData(m_format.id));
        }
        Command4->setText(texteFormats("Table"));
        Command5->setText(m_contexte.langue.TexteLangue(Sections::Vies, QStringLiteral("Bouton")));
        if (m_vies)
            m_vies->Form_Load();
        Command6->setText(m_contexte.langue.TexteLangue(Sections::Historique, QStringLiteral("Bouton")));
        if (m_historique)
            m_historique->Form_Load();
        CommandAide->setText(m_contexte.langue.TexteLangue(Sections::Aide, QStringLiteral("Bouton")));
        if (m_aide)
            m_aide->Form_Load();
        const QString legende = texteFormats("Tambour");
        auto nomTambour = [&legende](const Tambour& t, const QString& langueCode) {
            const QString n = t.nom.pour(langueCode);
            // The drum's name is wrapped in the legend text, unless the name or the legend is
            // empty.
            return n.isEmpty() || legende.isEmpty() ? n : legende.arg(n);
        };
        Label8->setText(nomTambour(m_format.principal, code));
        Label9->setText(m_format.second ? nomTambour(*m_format.second, code) : QString());
        // Hidden without a second drum, they are named all the same.
        const QString second = m_format.second ? m_format.second->nom.pour(code) : texteFormats("SansSecond");
        Label9->setAccessibleName(second);
        Text3->setAccessibleName(second);
        montrerChoix();
        Check1->setText(texteFormats("Hasard"));
        Label10->setText(texteFormats("Lignes"));
        Label11->setText(texteFormats("ParSemaine"));
        Label1->setText(texte("Nombre"));
        remplirPrereglages();
        {
            const QSignalBlocker bloque(Combo3);
            // qMax(0, ...) covers the first load, when the empty combo's index is -1, so the draws
            // unit is taken.
            const int unite = qMax(0, Combo3->currentIndex());
            Combo3->clear();
            Combo3->addItems({ texteFormats("Unite1"), texteFormats("Unite2") });
            Combo3->setCurrentIndex(unite);
        }
        Command1->setText(texte("Lancer"));
        Command2->setText(texte("Annuler"));
        Command3->setText(texte("BtnFermer"));
        QStringList entetes;
        for (const Presentation::Texte& t : m_vue.entetes)
            entetes << texte(t);
        Grid1->setHorizontalHeaderLabels(entetes);

        // Controls without a caption of their own are named for screen readers.
        const QString nom = Label1->text().remove(QLatin1Char('&')).remove(QRegularExpression(QStringLiteral("[:\\s]+$")));
        Combo1->setAccessibleName(texte("Prereglages"));
        Combo1->view()->setAccessibleName(texte("Prereglages"));
        for (QComboBox* liste : { Combo2, Combo3 }) {
            const QString nomListe = texteFormats(liste == Combo2 ? "Formats" : "Unites");
            liste->setAccessibleName(nomListe);
            liste->view()->setAccessibleName(nomListe);
        }
        Text1->setAccessibleName(nom);
        ProgressBar1->setAccessibleName(texte("Barre"));
        Grid1->setAccessibleName(texte(m_vue.nomGrille));
        const QString graphique = texte(m_vue.graphique);
        Picture1->setAccessibleName(graphique);
        Picture1->setToolTip(graphique);
        // Writing the status again refreshes its accessible name in the new language.
        ecrireEtat(Label2->text());
        montrerResultat();
        if (m_table)
            m_table->Form_Load();
    });
}

void Simulation1::montrerChoix()
{
    // m_picks may be empty. The box is then left as it is.
    if (m_vue.choixDuJeu && m_picks)
        Text2->setText(m_picks().join(u' ').simplified());
}

bool Simulation1::event(QEvent* evenement)
{
    // The game's picks are typed in the main window: shown as they are now.
    if (evenement->type() == QEvent::WindowActivate)
        Garde::operation(IdRapport::Simulation, [this] { montrerChoix(); });
    return QWidget::event(evenement);
}

void Simulation1::Combo1_Click(int index)
{
    // An index of -1 (no preset) or one past the four presets does nothing.
    if (index < 0 || std::size_t(index) >= m_prereglages.size())
        return;
    {
        const QSignalBlocker bloque(Combo3);
        // Presets are counts of draws, so the unit goes back to draws without running
        // suivreSaisie.
        Combo3->setCurrentIndex(0);
    }
    Text1->setText(nombre(m_prereglages[std::size_t(index)], m_contexte.langue.locale()));
}

void Simulation1::Combo2_Click(int index)
{
    Garde::operation(IdRapport::Simulation, [this, index] {
        const Format* f = m_catalogue.trouver(Combo2->itemData(index).toString());
        // The format does not change during a run, or when the same format is chosen again.
        if (f && f->id != m_format.id && !enCours())
            choisirFormat(*f);
    });
}

void Simulation1::Check1_Click()
{
    // The pick boxes are writable only for a lottery without quick picks.
    const bool tape = !Check1->isChecked() && !m_vue.choixDuJeu;
    Text2->setEnabled(tape);
    Text3->setEnabled(tape);
}

void Simulation1::suivreSaisie()
{
    // The preset of the count typed, else none.
    const std::uint64_t n = tiragesSaisis();
    const auto trouve = std::find(m_prereglages.cbegin(), m_prereglages.cend(), n);
    const QSignalBlocker bloque(Combo1);
    // A count of 0 never selects a preset, so a zero wait preset cannot match an invalid entry.
    Combo1->setCurrentIndex(n != 0 && trouve != m_prereglages.cend() ? int(trouve - m_prereglages.cbegin()) : -1);
}

void Simulation1::Command4_Click()
{
    Garde::operation(IdRapport::Simulation, [this] {
        if (!m_table)
            m_table = new TableGains(m_contexte, m_format);
        // The table always gets the jackpot text as it stands now, including when it is shown
        // again.
        m_table->valeur()->fixerJackpot(Text6->text());
        Fenetre::montrer(m_table);
    });
}

void Simulation1::CommandAide_Click()
{
    Garde::operation(IdRapport::Simulation, [this] {
        if (!m_aide)
            m_aide = new Aide1(m_contexte.langue);
        Fenetre::montrer(m_aide);
    });
}

void Simulation1::Command5_Click()
{
    Garde::operation(IdRapport::Simulation, [this] {
        Moteur::Demande demande;
        int semaine = 0;
        // The same checks as a run. A refused entry opens nothing and saves nothing.
        if (!lireDemande(demande, semaine))
            return;
        retenir();
        Vies::Habitude h;
        h.format = demande.format;
        h.lignes = demande.lignes;
        h.parSemaine = semaine;
        // The draws asked for when a lifetime holds them, else a lifetime
        // of AnsParVie years at the draws a week set here; the view says so.
        h.tirages = demande.tirages <= Vies::TiragesMax
            ? demande.tirages
            : std::min<std::uint64_t>(Vies::tirages(AnsParVie, std::max(1, semaine)), Vies::TiragesMax);
        // A new lifetime window is built on each click for the current entries. Because it deletes
        // itself on close, m_vies is never left pointing at a closed window.
        if (m_vies)
            m_vies->close();
        m_vies = new Vies1(m_contexte, std::move(h), m_catalogue.formats());
        m_vies->setAttribute(Qt::WA_DeleteOnClose);
        m_vies->indiquerPlafond(demande.tirages);
        // A fixed seed carries over, so the lifetimes repeat like the runs.
        if (m_graineFixee)
            m_vies->fixerGraine(m_graine);
        Fenetre::montrer(m_vies);
    });
}

void Simulation1::Command6_Click()
{
    Garde::operation(IdRapport::Simulation, [this] {
        if (!m_historique) {
            m_historique = new Historique1(m_contexte, m_format);
            m_historique->setAttribute(Qt::WA_DeleteOnClose);
        }
        Fenetre::montrer(m_historique);
    });
}

void Simulation1::refuser(const QString& message, QWidget* controle)
{
    m_contexte.plateforme.boiteMessage(message,
        m_contexte.langue.TexteLangue(Sections::Main, QStringLiteral("MsgErreur")), Plateforme::Boutons::Ok,
        Plateforme::Icone::Erreur);
    if (controle) {
        controle->setFocus();
        // Selecting the whole text lets the player retype the rejected value at once.
        if (auto* boite = qobject_cast<QLineEdit*>(controle))
            boite->selectAll();
    }
}

bool Simulation1::lireDemande(Moteur::Demande& demande, int& semaine)
{
    const FichierLangue& langue = m_contexte.langue;
    const QString code = Catalogue::codeLangue(langue);
    const bool hasard = Check1->isChecked();
    std::optional<Moteur::Choix> choix;
    if (classique() && !hasard) {
        // The draw's own checks of the picks, with its boxes.
        const Tirage::Choix lu = Tirage::lireChoix(m_picks());
        if (lu.verdict != Tirage::Verdict::Valide) {
            refuser(langue.TexteLangue(Sections::Main, Tirage::cleMessage(lu.verdict)), nullptr);
            return false;
        }
        montrerChoix();
        choix = Moteur::Choix { { lu.numeros.begin(), lu.numeros.end() }, {} };
    } else if (!hasard) {
        choix = Moteur::Choix {};
        const std::pair<const Tambour*, QLineEdit*> tambours[] = {
            { &m_format.principal, Text2 },
            { m_format.second ? &*m_format.second : nullptr, Text3 },
        };
        for (const auto& [tambour, boite] : tambours) {
            if (!tambour)
                continue;
            const std::optional<std::vector<int>> lus = Presentation::lireNombres(boite->text());
            const Demandes::Verdict verdict
                = lus ? Demandes::numeros(m_format, boite == Text2 ? 0 : 1, *lus) : Demandes::Verdict { Demandes::Faute::NumerosBornes, {}, 0 };
            const QString nom = tambour->nom.pour(code);
            // Duplicates get their own message. Any other refusal gives the general one, with the
            // drum's count of picks and its size.
            if (verdict.faute == Demandes::Faute::NumerosDouble) {
                refuser(remplir(texteFormats("NumerosRepetes"), nom), boite);
                return false;
            }
            if (!verdict.accepte()) {
                refuser(remplir(texteFormats("NumerosInvalides"), nom, QString::number(tambour->choisis),
                            QString::number(tambour->taille)), boite);
                return false;
            }
            (boite == Text2 ? choix->principal : choix->second) = *lus;
        }
    }
    const std::uint64_t lignes = Simulation::lireNombre(Text4->text(), m_contexte.langue.locale());
    if (!Demandes::lignes(m_format, lignes).accepte()) {
        // The message gives the allowed maximum of lines and the format's own lines per game.
        refuser(remplir(texteFormats("LignesInvalides"), nombre(Moteur::LignesMax, m_contexte.langue.locale()), QString::number(m_format.lignesParPartie)), Text4);
        return false;
    }
    semaine = parSemaine();
    if (semaine == 0) {
        refuser(texteFormats("ParSemaineInvalide"), Text5);
        return false;
    }
    // Zero means the count was refused. The message then depends on whether years or draws were
    // typed.
    const std::uint64_t total = tiragesSaisis();
    if (total == 0) {
        if (Combo3->currentIndex() == 1)
            refuser(remplir(texteFormats("AnsInvalides"), nombre(Moteur::TiragesMax, m_contexte.langue.locale())), Text1);
        else
            refuser(langue.TexteLangue(Sections::Simulation, QStringLiteral("NbInvalide")), Text1);
        return false;
    }

    // The picks play the first line; the others are drawn for each draw.
    demande.format = m_format;
    // Each line starts as nothing, meaning drawn. Only the first line takes the picks, which are
    // also nothing with quick picks.
    demande.lignes.assign(std::size_t(lignes), std::nullopt);
    demande.lignes.front() = choix;
    demande.tirages = total;
    const std::optional<qint64> jackpot = jackpotSaisi();
    // An unreadable jackpot is refused only when the field is enabled. An empty field passes and
    // leaves the format's default.
    if (!Text6->text().trimmed().isEmpty() && Text6->isEnabled() && !jackpot) {
        refuser(erreurJackpot(), Text6);
        return false;
    }
    demande.jackpot = jackpot;
    // The jackpot played is kept for the expected return shown under the grid.
    m_jackpotJoue = jackpot;
    return true;
}

void Simulation1::Command1_Click()
{
    Garde::operation(IdRapport::Simulation, [this] {
        if (enCours())
            return;
        Moteur::Demande demande;
        int semaine = 0;
        if (!lireDemande(demande, semaine))
            return;
        retenir();
        if (!m_graineFixee)
            m_graine = Xoshiro::graine();
        demande.graine = m_graine;
        m_execution = std::make_unique<Moteur::Execution>();
        m_execution->lancer(demande);
        m_resultat = {};
        m_parSemaineJoue = semaine;
        m_annule = false;
        m_chrono.start();
        // The inputs are locked for the run. The pick boxes are unlocked again in terminer through
        // Check1_Click, which decides their state.
        for (QWidget* w : std::initializer_list<QWidget*> { Command1, Combo1, Combo2, Combo3, Text1, Text2, Text3, Text4, Text5, Check1 })
            w->setEnabled(false);
        Command2->setEnabled(true);
        Command2->setFocus();
        ProgressBar1->setValue(0);
        ecrireEtat({});
        m_timer.start();
    });
}

void Simulation1::suivre()
{
    Garde::operation(IdRapport::Simulation, [this] {
        if (!m_execution)
            return;
        if (m_execution->fini()) {
            terminer();
            return;
        }
        const std::uint64_t fait = m_execution->fait();
        const std::uint64_t total = m_execution->total();
        // Progress is in tenths of a percent, so 250 of 1,000 draws gives 250. total is never 0,
        // since a zero count is refused before a run.
        ProgressBar1->setValue(int(fait * 1000 / total));
        const double secondes = m_chrono.nsecsElapsed() / 1e9;
        // No speed can be measured until some draws are done and time has passed, which also
        // avoids dividing by zero.
        if (fait == 0 || secondes <= 0)
            return;
        const double vitesse = double(fait) / secondes;
        // The time left is the draws left over the speed. For example, 4,000,000 left at 2,000,000
        // a second shows 2.0 seconds.
        ecrireEtat(remplir(texte("Progression"), nombre(std::uint64_t(vitesse), m_contexte.langue.locale()), duree(double(total - fait) / vitesse, m_contexte.langue.locale())));
    });
}

void Simulation1::Command2_Click()
{
    Garde::operation(IdRapport::AnnulerSimulation, [this] {
        if (!m_execution)
            return;
        // The flag makes terminer report the run as interrupted rather than finished.
        m_annule = true;
        m_execution->arreter();
        terminer();
    });
}

void Simulation1::terminer()
{
    m_timer.stop();
    // The workers end their chunk, a millisecond or two, and stop.
    m_execution->attendre();
    const std::uint64_t total = m_execution->total();
    // Moving the run out empties m_execution, so suivre and Command2_Click do nothing from now on.
    // The run itself is destroyed when this function ends.
    std::unique_ptr<Moteur::Execution> execution = std::move(m_execution);
    const double secondes = m_chrono.nsecsElapsed() / 1e9;
    for (QWidget* w : std::initializer_list<QWidget*> { Command1, Combo1, Combo2, Combo3, Text1, Text4, Text5, Check1 })
        w->setEnabled(true);
    Check1_Click();
    Command2->setEnabled(false);
    Command1->setFocus();
    m_resultat = execution->resultat();
    // A stopped run shows the share actually done, not a full bar.
    ProgressBar1->setValue(int(m_resultat.tirages * 1000 / total));
    ecrireEtat(remplir(texte(m_annule ? "Interrompu" : "Termine"), nombre(m_resultat.tirages, m_contexte.langue.locale()), duree(secondes, m_contexte.langue.locale())));
    montrerResultat();
}

void Simulation1::ecrireEtat(const QString& etat)
{
    Label2->setText(etat);
    Fenetre::ajuster(Label2, { etat });
    // Empty before the first figures come, the label is named after the bar it goes with.
    Label2->setAccessibleName(etat.isEmpty() ? texte("Barre") : QString());
}

void Simulation1::montrerResultat()
{
    const FichierLangue& langue = m_contexte.langue;
    const QString code = Catalogue::codeLangue(langue);
    const QLocale locale = m_contexte.langue.locale();
    // Nothing has been played before the first run, or after a format change emptied the result.
    const bool joue = m_resultat.tirages > 0 && !m_resultat.comptes.empty();
    // Shares are over every line played: draws times lines times the result's manches.
    const double lignes = double(m_resultat.tirages) * double(m_resultat.lignes) * m_resultat.manches;
    const int paliers = int(m_format.paliers.size());
    auto montant = [&](qint64 m) { return Argent::afficher({ m, m_format.devise }, locale); };
    QList<Graphique::Barre> barres;

    for (int r = 0; r < Grid1->rowCount(); ++r) {
        // The game's rows go by matches, from none up; a lottery's by tier,
        // from the top, then the lines that won nothing.
        const int t = Presentation::palier(m_format, r);
        const Exact::Fraction exacte = t < paliers ? m_cotes.paliers[t] : m_cotes.aucun;
        // comptes and premiers are indexed by tier, with the no-tier count at the index equal to
        // the tier count.
        const std::uint64_t compte = joue ? m_resultat.comptes[std::size_t(t)] : 0;
        const double part = joue ? double(compte) * 100 / lignes : 0;
        const double theorique = Presentation::partTheorique(m_format, m_cotes, r);
        const std::uint64_t premier = joue ? m_resultat.premiers[std::size_t(t)] : 0;
        const QString cellules[Presentation::Colonnes] = {
            Presentation::nomLigne(m_format, r, code, texteFormats("Aucun")),
            // Before any run, a dash: an empty cell would be spoken as nothing at all.
            joue ? nombre(compte, locale) : Tiret,
            joue ? Statistiques::textePart(part, locale) : Tiret,
            Statistiques::textePart(theorique, locale),
            Exact::unSur(exacte, locale),
            t < paliers ? TableGains::texteLot(m_format, t, langue, true) : Tiret,
            joue && t < paliers ? montant(m_resultat.gains[std::size_t(t)]) : Tiret,
            !joue ? Tiret : premier == 0 ? texteFormats("Jamais") : remplir(texteFormats("AuTirage"), nombre(premier, locale), annees(premier)),
        };
        for (int c = 0; c < Presentation::Colonnes; ++c)
            Grid1->item(r, c)->setText(cellules[c]);
        // Screen readers still speak the hidden row headers.
        Grid1->setVerticalHeaderItem(r, new QTableWidgetItem(cellules[Presentation::Nom]));
        // The no-tier row has no bar in the chart.
        if (t < paliers)
            barres.append({ Presentation::barre(m_format, r), theorique, part });
    }
    Grid1->ajuster();

    if (m_vue.bas == Presentation::Bas::Premiers) {
        // Label3 .. Label5: the first draw of 5, 6 and 7 matches.
        const std::array<QLabel*, 3> premiers { Label3, Label4, Label5 };
        for (int i = 0; i < 3; ++i) {
            // The game's tiers run from the top, so k matches is tier paliers-1-k. With eight
            // tiers, 5 matches gives tier 2. A negative index shows no draw.
            const int t = paliers - 1 - (5 + i);
            const std::uint64_t premier = joue && t >= 0 ? m_resultat.premiers[std::size_t(t)] : 0;
            QString quand;
            if (joue)
                quand = premier == 0 ? texte("Jamais") : remplir(texte("AuTirage"), nombre(premier, locale), annees(premier));
            premiers[std::size_t(i)]->setText((remplir(texte("Premier"), QString::number(5 + i)) + QLatin1Char(' ') + quand).trimmed());
        }
    } else if (m_vue.bas == Presentation::Bas::Argent) {
        Label3->setText(joue ? remplir(texteFormats("Argent"), montant(m_resultat.depense), montant(m_resultat.gagne),
                                   montant(m_resultat.gagne - m_resultat.depense))
                             : QString());
        Cotes::Reglages reglages;
        reglages.jackpot = m_jackpotJoue;
        const Cotes::Esperance esperance = Cotes::esperance(m_format, m_cotes, reglages);
        // The observed return needs money spent, and otherwise shows a dash.
        const QString observe = joue && m_resultat.depense > 0
            ? taux(Exact::Fraction(Exact::Entier(m_resultat.gagne), Exact::Entier(m_resultat.depense)), locale)
            : Tiret;
        Label4->setText(esperance.taux ? remplir(texteFormats(esperance.estimation ? "TauxEstime" : "Taux"), observe, taux(*esperance.taux, locale))
                                       : QString());
        // The grid marks estimated prizes with a star.
        bool etoile = false;
        // The star note appears when any paying tier's prize is an estimate.
        for (qsizetype i = 0; i < m_format.paliers.size(); ++i)
            etoile = etoile || (Cotes::paie(m_format.paliers[i].lot) && Cotes::estimationPalier(m_format, int(i)));
        Label5->setText(etoile ? texteFormats("Etoile") : QString());
    } else {
        Label3->clear();
        Label4->clear();
        Label5->clear();
    }
    const Presentation::Texte modeleAnnees = Presentation::annees(m_format, m_parSemaineJoue);
    // Only the lottery text, and the game off two draws a week, take the draws a week as a third
    // figure.
    if (modeleAnnees.parSemaine)
        Label6->setText(remplir(texte(modeleAnnees), nombre(m_resultat.tirages, locale), annees(m_resultat.tirages),
            QString::number(m_parSemaineJoue)));
    else
        Label6->setText(remplir(texte(modeleAnnees), nombre(m_resultat.tirages, locale), annees(m_resultat.tirages)));
    const QString observee = texte("Observee");
    Picture1->montrer(barres, joue, observee, texte(m_vue.theorique));
    // The window grows to fit the new texts.
    Fenetre::agrandir(this);
}

void Simulation1::closeEvent(QCloseEvent* evenement)
{
    Garde::operation(IdRapport::Simulation, [this] {
        // A run ends with its window: the workers stop and are waited for.
        if (m_execution) {
            // The timer stops first so that suivre does not poll a run that is being torn down.
            m_timer.stop();
            m_execution->arreter();
            m_execution.reset();
        }
        if (m_table)
            m_table->close();
        if (m_vies)
            m_vies->close();
        if (m_historique)
            m_historique->close();
    });
    QWidget::closeEvent(evenement);
}

QString Simulation1::montantTexte(qint64 mineures) const
{
    return Argent::afficher({ mineures, m_format.devise }, m_contexte.langue.locale());
}

std::optional<qint64> Simulation1::jackpotSaisi() const
{
    return ValeurBillet::lireJackpot(m_format, Text6->text());
}

QString Simulation1::erreurJackpot() const
{
    const QString t = Text6->text().trimmed();
    try {
        const qint64 m = Argent::lire(t, m_format.devise);
        // An amount that reads but was refused is over the ceiling. A format without a ceiling
        // shows 0.
        return remplir(texteFormats("ErreurPlafond"), montantTexte(m), montantTexte(m_format.plafond.value_or(0)));
    } catch (const Echec&) {
        // An amount that does not read at all is shown back with the format's currency.
        return remplir(texteFormats("ErreurMontant"), t, m_format.devise);
    }
}

void Simulation1::montrerValeur()
{
    Label13->clear();
    Label13->setToolTip(QString());
    if (!m_format.avecArgent())
        return;
    Cotes::Reglages reglages;
    reglages.jackpot = jackpotSaisi();
    // This is the same rule as lireDemande: an empty or disabled field is never an error.
    const bool erreur = !Text6->text().trimmed().isEmpty() && Text6->isEnabled() && !reglages.jackpot;
    const Sorties::Figures figures(m_format, Catalogue::codeLangue(m_contexte.langue), reglages);
    const Valeur::Billet& b = figures.billet;
    const QLocale locale = m_contexte.langue.locale();
    const auto ecrire = [&](const Exact::Fraction& v) { return Argent::afficher({ qint64(v.arrondi()), m_format.devise }, locale); };
    const auto pourcent = [&locale](const std::optional<Exact::Fraction>& t) { return t ? taux(*t, locale) : Tiret; };
    QString ligne = remplir(texteFormats("ValeurLigne"), ecrire(b.nominale), pourcent(b.tauxNominal), ecrire(b.nette), pourcent(b.tauxNet));
    // A rate above 1 is a return above 100 %.
    const auto audela = [](const std::optional<Exact::Fraction>& t) { return t && Exact::Fraction(1) < *t; };
    // A return above 100 % never stands alone.
    if (audela(b.tauxNominal) || audela(b.tauxNet))
        ligne += QLatin1Char(' ') + remplir(texteFormats("AvertissementCent"), Exact::unSur(b.chanceJackpot, locale));
    // An unreadable jackpot replaces the whole line with its error. The tooltip still gives the
    // notes for the default jackpot.
    if (erreur)
        ligne = erreurJackpot();
    Label13->setText(ligne);
    Label13->setToolTip(Sorties::notesValeur(figures, m_contexte.langue, locale).join(QStringLiteral("\n\n")));
}
