#include "windows/Vies1.h"

#include "base/Ecriture.h"
#include "base/Garde.h"
#include "base/Sections.h"
#include "figures/Sorties.h"
#include "dessin/Dessins.h"
#include "engine/Demandes.h"
#include "files/Profil.h"
#include "lottery/Argent.h"
#include "lottery/Catalogue.h"
#include "game/Simulation.h"
#include "game/Tirage.h"
#include "windows/Fenetre.h"
#include "windows/ImageVies.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>

namespace {

Sorties::Figures figures(const Vies::Habitude& h, const FichierLangue& langue)
{
    Cotes::Reglages reglages;
    reglages.jackpot = h.jackpot;
    reglages.option = h.option;
    return Sorties::Figures(h.format, Catalogue::codeLangue(langue), reglages);
}

Dessins::Textes textesImages(const FichierLangue& langue, const Vies::Habitude& h, const Vies::Resultat& r, bool chemins)
{
    return Sorties::textesImages(figures(h, langue), r, langue, QLocale(), chemins);
}

// Where the pointer is across the histogram: its class, by the same scale.
QString classeSous(const FichierLangue& langue, const Vies::Resultat& r, const QString& devise, double x)
{
    if (r.nets.empty())
        return {};
    const double unite = std::max<double>(1, double(r.depense));
    const Dessins::Histogramme h = Dessins::histogramme(r.nets, unite, 40);
    const std::size_t i = std::min(h.comptes.size() - 1, std::size_t(std::clamp(x, 0.0, 1.0) * double(h.comptes.size())));
    const QLocale locale;
    const auto argent = [&](double y) { return Argent::afficher({ qint64(std::llround(Dessins::symlogInverse(y, unite))), devise }, locale); };
    return langue.TexteLangue(Sections::Vies, QStringLiteral("InfoClasse"))
        .arg(argent(h.borne(i)), argent(h.borne(i + 1)), locale.toString(qulonglong(h.comptes[i])));
}

QString valeurChemin(const FichierLangue& langue, const Vies::Resultat& r, const QString& devise, double x)
{
    if (r.chemins.empty() || r.points.empty())
        return {};
    const std::size_t i = std::min(r.points.size() - 1, std::size_t(std::clamp(x, 0.0, 1.0) * double(r.points.size())));
    const QLocale locale;
    return langue.TexteLangue(Sections::Vies, QStringLiteral("InfoChemin"))
        .arg(locale.toString(r.annees(double(r.points[i])), 'f', 1), Argent::afficher({ r.chemins.front()[i], devise }, locale));
}

QString resumeHistogramme(const FichierLangue& langue, const Vies::Resultat& r, const QString& devise)
{
    const QLocale locale;
    const auto a = [&](qint64 m) { return Argent::afficher({ m, devise }, locale); };
    return langue.TexteLangue(Sections::Vies, QStringLiteral("DescHisto"))
        .arg(a(r.moyenne), a(r.mediane), a(r.p5), a(r.p95),
            locale.toString(r.vies ? 100.0 * double(r.devant) / double(r.vies) : 0.0, 'f', 2));
}

void remplirTable(QTableWidget* grille, const QList<QStringList>& lignes, bool entete)
{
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
    grille->resizeColumnsToContents();
}

QTableWidget* table(QWidget* parent, const char* nom)
{
    auto* t = new QTableWidget(parent);
    t->setObjectName(QString::fromLatin1(nom));
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    return t;
}

template <class T>
T* controle(QWidget* parent, const char* nom)
{
    auto* c = new T(parent);
    c->setObjectName(QString::fromLatin1(nom));
    return c;
}

// The progress is looked at every PasSuivi ms; the end of a stopped or
// finished run every PasFin ms.
constexpr int PasSuivi = 40;
constexpr int PasFin = 5;

} // namespace

Vies1::Vies1(Contexte& contexte, Vies::Habitude habitude, QList<Format> formats, QWidget* parent)
    : QWidget(parent)
    , m_contexte(contexte)
    , m_base(std::move(habitude))
    , m_habitude(m_base)
    , m_formats(std::move(formats))
{
    Fenetre::preparerSecondaire(this, "Vies1", QSize(980, 720));
    Fenetre::peindreEnVert(this);
    Label1 = controle<QLabel>(this, "Label1");
    Label2 = controle<QLabel>(this, "Label2");
    Text1 = controle<QLineEdit>(this, "Text1");
    Text1->setText(QString::number(Vies::ViesParDefaut));
    Text1->setMaxLength(9);
    Label2->setBuddy(Text1);
    Check1 = controle<QCheckBox>(this, "Check1");
    Check1->setEnabled(m_base.format.option.has_value());
    Check1->setChecked(m_base.option);
    Label4 = controle<QLabel>(this, "Label4");
    Text2 = controle<QLineEdit>(this, "Text2");
    Text2->setText(QStringLiteral("1/1"));
    Text2->setMaxLength(15);
    Label4->setBuddy(Text2);
    Label5 = controle<QLabel>(this, "Label5");
    Text3 = controle<QLineEdit>(this, "Text3");
    Text3->setMaxLength(3);
    Label5->setBuddy(Text3);
    Command1 = controle<QPushButton>(this, "Command1");
    Command2 = controle<QPushButton>(this, "Command2");
    Command2->setEnabled(false);
    Command3 = controle<QPushButton>(this, "Command3");
    Command4 = controle<QPushButton>(this, "Command4");
    Command5 = controle<QPushButton>(this, "Command5");
    Command6 = controle<QPushButton>(this, "Command6");
    Command7 = controle<QPushButton>(this, "Command7");
    ProgressBar1 = controle<QProgressBar>(this, "ProgressBar1");
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setTextVisible(false);
    Label3 = controle<QLabel>(this, "Label3");
    Grid1 = table(this, "Grid1");
    // Label and value: a heading would only number them.
    Grid1->horizontalHeader()->hide();
    Grid2 = table(this, "Grid2");
    Picture1 = controle<ImageVies>(this, "Picture1");
    Picture2 = controle<ImageVies>(this, "Picture2");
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
    milieu->addWidget(Grid1, 1);
    milieu->addWidget(Grid2, 2);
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
    tout->addLayout(milieu, 2);
    tout->addLayout(images, 3);
    tout->addLayout(bas);

    connect(Command1, &QPushButton::clicked, this, &Vies1::Command1_Click);
    for (QLineEdit* t : { Text1, Text2, Text3 })
        connect(t, &QLineEdit::returnPressed, this, &Vies1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Vies1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Vies1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, [this] { enregistrer("png", &Vies1::enregistrerPng); });
    connect(Command5, &QPushButton::clicked, this, [this] { enregistrer("csv", &Vies1::enregistrerCsv); });
    connect(Command6, &QPushButton::clicked, this, [this] { enregistrer("pdf", &Vies1::enregistrerPdf); });
    connect(Command7, &QPushButton::clicked, this, &QWidget::close);
    m_timer.setInterval(PasSuivi);
    connect(&m_timer, &QTimer::timeout, this, &Vies1::suivre);
    Form_Load();
}

Vies1::~Vies1()
{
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

void Vies1::indiquerPlafond(std::uint64_t tiragesDemandes)
{
    m_tiragesDemandes = tiragesDemandes;
    Form_Load();
}

void Vies1::Form_Load()
{
    Garde::operation(IdRapport::Simulation, [this] {
        setWindowTitle(texte("Titre"));
        const QLocale locale;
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
            if (!Label6) {
                Label6 = controle<QLabel>(this, "Label6");
                Label6->setWordWrap(true);
                static_cast<QVBoxLayout*>(layout())->insertWidget(1, Label6);
            }
            Label6->setText(texte("Plafond")
                                .arg(locale.toString(qulonglong(m_tiragesDemandes)), locale.toString(qulonglong(Vies::TiragesMax)),
                                    locale.toString(qulonglong(m_base.tirages)),
                                    locale.toString(double(m_base.tirages) / (Vies::SemainesParAn * std::max(1, m_base.parSemaine)), 'f', 1)));
        }
        if (m_comparaison)
            m_comparaison->Form_Load();
    });
}

void Vies1::Command1_Click()
{
    Garde::operation(IdRapport::Simulation, [this] {
        if (enCours())
            return;
        const std::uint64_t vies = Simulation::lireNombre(Text1->text());
        if (!Demandes::vies(vies).accepte()) {
            refuser(texte("ViesInvalides").arg(QLocale().toString(qulonglong(Vies::ViesMax))), Text1);
            return;
        }
        Vies::Demande d;
        if (!lireHabitude(d.habitude))
            return;
        d.vies = vies;
        if (!m_graineFixee)
            m_graine = Xoshiro::graine();
        d.graine = m_graine;
        m_execution = std::make_unique<Vies::Execution>();
        try {
            m_execution->lancer(d);
        } catch (const std::exception&) {
            m_execution.reset();
            refuser(texte("Refusee"), nullptr);
            return;
        }
        m_habitude = d.habitude;
        Command1->setEnabled(false);
        Command2->setEnabled(true);
        Text1->setEnabled(false);
        ProgressBar1->setValue(0);
        m_timer.start(PasSuivi);
    });
}

void Vies1::refuser(const QString& message, QWidget* controle)
{
    m_contexte.plateforme.boiteMessage(message, m_contexte.langue.TexteLangue(Sections::Main, QStringLiteral("MsgErreur")),
        Plateforme::Boutons::Ok, Plateforme::Icone::Erreur);
    if (controle)
        controle->setFocus();
}

bool Vies1::lireHabitude(Vies::Habitude& h)
{
    h = m_base;
    h.option = h.format.option && Check1->isChecked();
    // The share: "k/n", k of the group's n shares.
    const QStringList part = Text2->text().split(QLatin1Char('/'));
    const std::uint64_t k = part.size() == 2 ? Simulation::lireNombre(part[0]) : 0;
    const std::uint64_t n = part.size() == 2 ? Simulation::lireNombre(part[1]) : 0;
    if (!Demandes::part(k, n).accepte()) {
        refuser(texte("PartInvalide").arg(QLocale().toString(Vies::PartsMax)), Text2);
        return false;
    }
    h.parts = int(k);
    h.partsGroupe = int(n);
    // The wheel: every combination of the numbers 1 to K, in place of the lines.
    if (!Text3->text().trimmed().isEmpty()) {
        const std::uint64_t nombre = Simulation::lireNombre(Text3->text());
        const Format& f = h.format;
        const int choisis = f.principal.choisis;
        if (!Demandes::roue(f, nombre).accepte()) {
            refuser(texte("RoueInvalide").arg(choisis).arg(f.principal.taille).arg(QLocale().toString(qulonglong(Moteur::LignesMax))), Text3);
            return false;
        }
        std::vector<int> numeros, second;
        for (int i = 1; i <= int(nombre); ++i)
            numeros.push_back(i);
        for (int i = 1; f.second && i <= f.second->choisis; ++i)
            second.push_back(i);
        h.lignes.clear();
        for (Moteur::Choix& c : Vies::roue(f, numeros, second))
            h.lignes.emplace_back(std::move(c));
    }
    return true;
}

void Vies1::Command2_Click()
{
    Garde::operation(IdRapport::Simulation, [this] {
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
        if (!m_comparaison) {
            const std::uint64_t vies = Simulation::lireNombre(Text1->text());
            if (!Demandes::vies(vies).accepte()) {
                refuser(texte("ViesInvalides").arg(QLocale().toString(qulonglong(Vies::ViesMax))), Text1);
                return;
            }
            Vies::Habitude habitude;
            if (!lireHabitude(habitude))
                return;
            m_comparaison = new Comparaison1(m_contexte, habitude, m_formats, vies, m_graineFixee ? m_graine : Xoshiro::graine());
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
        if (!m_execution)
            return;
        if (!m_calcul.valid()) {
            const std::uint64_t total = std::max<std::uint64_t>(1, m_execution->total());
            ProgressBar1->setValue(int(1000 * m_execution->fait() / total));
            if (!m_execution->fini())
                return;
            // A million nets to sort: the window keeps handling its events.
            m_calcul = std::async(std::launch::async, [execution = m_execution.get()] { return execution->resultat(); });
            m_timer.setInterval(PasFin);
        }
        if (m_calcul.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        m_timer.stop();
        Vies::Resultat resultat = m_calcul.get();
        finirExecution();
        m_resultat = std::move(resultat);
        // Where the run stopped: all of it unless cancelled.
        ProgressBar1->setValue(m_resultat.demandees ? int(1000 * m_resultat.vies / m_resultat.demandees) : 1000);
        montrerResultat();
    }))
        finirExecution();
}

void Vies1::finirExecution()
{
    m_timer.stop();
    if (m_execution) {
        m_execution->arreter();
        m_execution->attendre();
    }
    if (m_calcul.valid())
        m_calcul.wait();
    m_calcul = {};
    m_execution.reset();
    Command1->setEnabled(true);
    Command2->setEnabled(false);
    Text1->setEnabled(true);
}

void Vies1::montrerResultat()
{
    const FichierLangue& langue = m_contexte.langue;
    const QLocale locale;
    const Sorties::Figures f = figures(m_habitude, langue);
    const Sorties::ViesJouees vies { m_resultat, m_graine };
    Label3->setText(Sorties::enteteVies(f, vies, langue, locale).join(QLatin1Char('\n')));
    remplirTable(Grid1, Sorties::chiffresVies(f, vies, langue, locale), false);
    remplirTable(Grid2, Sorties::paliersVies(f, vies, langue, locale), true);
    const QString devise = m_habitude.format.devise;
    const Vies::Resultat& r = m_resultat;
    // The hover reads the lifetimes shown, which change only with the pictures.
    Picture1->montrer(Dessins::histogrammeNets(r, textesImages(langue, m_habitude, r, false)),
        [this](double x, double) { return classeSous(m_contexte.langue, m_resultat, m_habitude.format.devise, x); });
    Picture2->montrer(Dessins::cheminsVies(r, textesImages(langue, m_habitude, r, true)),
        [this](double x, double) { return valeurChemin(m_contexte.langue, m_resultat, m_habitude.format.devise, x); });
    Picture1->setAccessibleName(texte("Histogramme"));
    Picture1->setAccessibleDescription(resumeHistogramme(langue, r, devise));
    Picture2->setAccessibleName(texte("Chemins"));
    if (!r.chemins.empty())
        Picture2->setAccessibleDescription(texte("DescChemins")
            .arg(locale.toString(qulonglong(r.chemins.size())), Argent::afficher({ r.chemins.front().back(), devise }, locale),
                Argent::afficher({ qint64(std::llround(r.attendu)), devise }, locale)));
    Picture1->setToolTip({});
}

bool Vies1::enregistrerPng(const QString& chemin) const
{
    return m_resultat.vies > 0 && Dessins::ecrirePng(chemin, Picture1->image());
}

bool Vies1::enregistrerCsv(const QString& chemin) const
{
    return m_resultat.vies > 0
        && Ecriture::ecrire(chemin, Sorties::csvVies(figures(m_habitude, m_contexte.langue), { m_resultat, m_graine }).toUtf8());
}

bool Vies1::enregistrerPdf(const QString& chemin) const
{
    if (m_resultat.vies == 0)
        return false;
    const Sorties::Figures f = figures(m_habitude, m_contexte.langue);
    return Dessins::ecrirePdf(chemin, Sorties::resume(f, { m_resultat, m_graine }, m_contexte.langue, QLocale()),
        { Picture1->image(), Picture2->image() });
}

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
        if (!chemin.isEmpty() && occupee.chargee() && !(this->*ecrire)(chemin))
            m_contexte.plateforme.boiteMessage(texte("EcritureImpossible").arg(QDir::toNativeSeparators(chemin)),
                m_contexte.langue.TexteLangue(Sections::Main, QStringLiteral("MsgErreur")), Plateforme::Boutons::Ok,
                Plateforme::Icone::Erreur);
    });
}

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

Comparaison1::Comparaison1(Contexte& contexte, const Vies::Habitude& base, const QList<Format>& formats, std::uint64_t vies,
    std::uint64_t graine, QWidget* parent)
    : QWidget(parent)
    , m_contexte(contexte)
    , m_propositions(Comparaison::proposer(base, formats))
    , m_vies(vies)
    , m_graine(graine)
{
    Fenetre::preparerSecondaire(this, "Comparaison1", QSize(1000, 720));
    Fenetre::peindreEnVert(this);
    Label1 = controle<QLabel>(this, "Label1");
    Label1->setWordWrap(true);
    List1 = controle<QListWidget>(this, "List1");
    for (std::size_t i = 0; i < m_propositions.size(); ++i) {
        auto* item = new QListWidgetItem(List1);
        item->setFlags(i == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(i < Comparaison::HabitudesMax ? Qt::Checked : Qt::Unchecked);
    }
    Command1 = controle<QPushButton>(this, "Command1");
    Command2 = controle<QPushButton>(this, "Command2");
    Command3 = controle<QPushButton>(this, "Command3");
    Command3->setEnabled(false);
    ProgressBar1 = controle<QProgressBar>(this, "ProgressBar1");
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setTextVisible(false);
    Grid1 = table(this, "Grid1");
    Label2 = controle<QLabel>(this, "Label2");
    Label2->setWordWrap(true);
    Fenetre::rendreLisible(this);
    auto* images = new QHBoxLayout;
    for (std::size_t i = 0; i < Comparaison::HabitudesMax; ++i) {
        m_images.push_back(controle<ImageVies>(this, "Picture1"));
        m_images.back()->setObjectName(QStringLiteral("Picture%1").arg(i + 1));
        images->addWidget(m_images.back());
    }
    auto* haut = new QHBoxLayout;
    haut->addWidget(List1, 1);
    auto* boutons = new QVBoxLayout;
    boutons->addWidget(Command1);
    boutons->addWidget(Command3);
    boutons->addWidget(ProgressBar1);
    boutons->addStretch();
    boutons->addWidget(Command2);
    haut->addLayout(boutons);
    auto* tout = new QVBoxLayout(this);
    tout->addWidget(Label1);
    tout->addLayout(haut, 1);
    tout->addWidget(Grid1, 2);
    tout->addLayout(images, 2);
    tout->addWidget(Label2);
    connect(Command1, &QPushButton::clicked, this, &Comparaison1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(Command3, &QPushButton::clicked, this, &Comparaison1::Command3_Click);
    m_timer.setInterval(40);
    connect(&m_timer, &QTimer::timeout, this, &Comparaison1::suivre);
    Form_Load();
}

Comparaison1::~Comparaison1()
{
    if (m_execution)
        m_execution->arreter();
}

QString Comparaison1::texte(const char* cle) const
{
    return m_contexte.langue.TexteLangue(Sections::Vies, QString::fromLatin1(cle));
}

QString Comparaison1::nom(const Comparaison::Proposition& p) const
{
    const QLocale locale;
    const Vies::Habitude& h = p.habitude;
    QString sorte = texte(qPrintable(QStringLiteral("Sorte%1").arg(int(p.sorte))));
    if (p.sorte == Comparaison::Sorte::Roue)
        sorte = sorte.arg(p.roue);
    return texte("Proposition")
        .arg(sorte, Catalogue::nom(h.format, Catalogue::codeLangue(m_contexte.langue)), locale.toString(qulonglong(h.lignes.size())))
        .arg(h.parSemaine)
        .arg(Argent::afficher({ Comparaison::depenseAnnuelle(h), h.format.devise }, locale));
}

QString Comparaison1::ligne(std::size_t i) const
{
    const QString n = nom(m_propositions[i]);
    const auto refus = m_refus.find(i);
    if (refus == m_refus.cend())
        return n;
    // The engine's refusals in the player's words; anything else by its number.
    const int numero = refus->second;
    const QString raison = numero == Erreurs::AppelIncorrect || numero == Erreurs::Depassement || numero == Erreurs::MemoireInsuffisante
        ? texte(qPrintable(QStringLiteral("Raison%1").arg(numero)))
        : texte("RaisonAutre").arg(numero);
    return n + QStringLiteral(" \u2014 ") + texte("Injouable").arg(raison);
}

void Comparaison1::cocher(const std::vector<std::size_t>& indices)
{
    for (int i = 1; i < List1->count(); ++i)
        List1->item(i)->setCheckState(std::find(indices.cbegin(), indices.cend(), std::size_t(i)) != indices.cend() ? Qt::Checked : Qt::Unchecked);
}

void Comparaison1::Form_Load()
{
    Garde::operation(IdRapport::Simulation, [this] {
        setWindowTitle(texte("TitreComparaison"));
        Label1->setText(texte("Choisir").arg(Comparaison::HabitudesMax));
        for (std::size_t i = 0; i < m_propositions.size(); ++i) {
            List1->item(int(i))->setText(ligne(i));
            List1->item(int(i))->setToolTip(m_refus.count(i) ? ligne(i) : QString());
        }
        List1->setAccessibleName(texte("Habitudes"));
        Command1->setText(texte("Lancer"));
        Command2->setText(texte("Fermer"));
        Command3->setText(texte("Annuler"));
        ProgressBar1->setAccessibleName(texte("Barre"));
        Grid1->setAccessibleName(texte("TitreComparaison"));
        montrer();
    });
}

void Comparaison1::Command1_Click()
{
    Garde::operation(IdRapport::Simulation, [this] {
        if (enCours())
            return;
        m_jouees.clear();
        for (int i = 0; i < List1->count() && m_jouees.size() < Comparaison::HabitudesMax; ++i) {
            if (List1->item(i)->checkState() == Qt::Checked || i == 0)
                m_jouees.push_back(std::size_t(i));
        }
        m_etape = 0;
        m_comparees.clear();
        m_refus.clear();
        m_resultats.clear();
        m_colonnes.clear();
        m_constats.clear();
        for (int i = 0; i < List1->count(); ++i) {
            List1->item(i)->setText(ligne(std::size_t(i)));
            List1->item(i)->setToolTip({});
        }
        Command1->setEnabled(false);
        Command3->setEnabled(true);
        List1->setEnabled(false);
        ProgressBar1->setValue(0);
        m_timer.start();
    });
    suivre();
}

void Comparaison1::Command3_Click()
{
    Garde::operation(IdRapport::Simulation, [this] {
        if (!enCours())
            return;
        // What was played so far is not a comparison: none is shown.
        m_comparees.clear();
        m_resultats.clear();
        finirSerie();
        montrer();
    });
}

void Comparaison1::suivre()
{
    if (!enCours())
        return;
    // A failure past those of the habits: reported, and the window ready
    // for another run.
    if (!Garde::operation(IdRapport::Simulation, [this] { avancer(); })) {
        m_comparees.clear();
        m_resultats.clear();
        finirSerie();
    }
}

// One habit after the other, each on every core; a habit that cannot be
// played is marked so in the list, and the others go on.
void Comparaison1::avancer()
{
    if (m_execution) {
        const double fait = double(m_execution->fait()) / double(std::max<std::uint64_t>(1, m_execution->total()));
        ProgressBar1->setValue(int(1000 * (double(m_etape) + fait) / double(m_jouees.size())));
        if (!m_execution->fini())
            return;
        try {
            m_resultats.push_back(m_execution->resultat());
            m_comparees.push_back(m_jouees[m_etape]);
        } catch (const std::exception& e) {
            refuserEtape(e);
        }
        m_execution.reset();
        ++m_etape;
    }
    while (m_etape < m_jouees.size()) {
        Vies::Demande d;
        d.habitude = m_propositions[m_jouees[m_etape]].habitude;
        d.vies = m_vies;
        d.graine = m_graine;
        auto execution = std::make_unique<Vies::Execution>();
        try {
            execution->lancer(d);
            m_execution = std::move(execution);
            return;
        } catch (const std::exception& e) {
            refuserEtape(e);
            ++m_etape;
        }
    }
    for (std::size_t i = 0; i < m_comparees.size(); ++i)
        m_colonnes.push_back(Comparaison::colonne(m_propositions[m_comparees[i]].habitude, m_resultats[i]));
    m_constats = Comparaison::constats(m_colonnes);
    finirSerie();
    ProgressBar1->setValue(1000);
    montrer();
}

void Comparaison1::refuserEtape(const std::exception& echec)
{
    const std::size_t i = m_jouees[m_etape];
    m_refus[i] = Garde::enEchec(echec).numero();
    QListWidgetItem* item = List1->item(int(i));
    item->setText(ligne(i));
    item->setToolTip(item->text());
}

void Comparaison1::finirSerie()
{
    m_timer.stop();
    if (m_execution) {
        m_execution->arreter();
        m_execution->attendre();
        m_execution.reset();
    }
    Command1->setEnabled(true);
    Command3->setEnabled(false);
    List1->setEnabled(true);
}

QString Comparaison1::constatsTexte() const
{
    QStringList lignes;
    for (const Comparaison::Constat& c : m_constats)
        lignes << texte(qPrintable(QStringLiteral("Constat%1_%2").arg(int(c.sujet)).arg(int(c.etat))));
    if (!m_colonnes.empty() && m_colonnes.front().taux && !m_constats.empty()
        && m_constats.back().etat == Comparaison::Etat::NeChangePas) {
        const Exact::Fraction& taux = *m_colonnes.front().taux;
        const double perte = 100 * (1 - double(taux.numerateur()) / double(taux.denominateur()));
        lignes.back() = lignes.back().arg(QLocale().toString(perte, 'f', 2));
    }
    return lignes.join(QLatin1Char('\n'));
}

void Comparaison1::montrer()
{
    const QLocale locale;
    const QStringList lignes { texte("LigneDepense"), texte("LignePerte"), texte("LigneEcart"), texte("LigneGain"), texte("LigneHaut") };
    Grid1->setRowCount(int(lignes.size()));
    Grid1->setColumnCount(int(m_colonnes.size()) + 1);
    QStringList entetes { texte("Mesure") };
    for (std::size_t i = 0; i < m_colonnes.size(); ++i)
        entetes << nom(m_propositions[m_comparees[i]]).section(QLatin1Char(':'), 0, 0).trimmed();
    Grid1->setHorizontalHeaderLabels(entetes);
    for (int l = 0; l < lignes.size(); ++l)
        Grid1->setItem(l, 0, new QTableWidgetItem(lignes[l]));
    const auto pourcent = [&](double x) { return locale.toString(100 * x, 'g', 4) + QStringLiteral(" %"); };
    for (std::size_t i = 0; i < m_colonnes.size(); ++i) {
        const Comparaison::Colonne& c = m_colonnes[i];
        const QString devise = m_propositions[m_comparees[i]].habitude.format.devise;
        const auto a = [&](qint64 m) { return Argent::afficher({ m, devise }, locale); };
        QString perte;
        if (c.taux)
            perte = pourcent(double(c.taux->numerateur()) / double(c.taux->denominateur()) - 1) + (c.estimation ? QLatin1Char(' ') + texte("Estimation") : QString());
        const QString valeurs[] = { a(c.depenseAnnuelle), perte, a(c.p5) + QStringLiteral(" .. ") + a(c.p95),
            pourcent(c.chanceGain) + (c.approche ? QStringLiteral(" ~") : QString()), pourcent(c.chanceHaut) };
        for (int l = 0; l < lignes.size(); ++l)
            Grid1->setItem(l, int(i) + 1, new QTableWidgetItem(valeurs[l]));
    }
    Grid1->resizeColumnsToContents();
    for (std::size_t i = 0; i < m_images.size(); ++i) {
        ImageVies* image = m_images[i];
        if (i >= m_resultats.size()) {
            image->montrer({});
            image->setAccessibleName(texte("Histogramme"));
            continue;
        }
        const Vies::Habitude& h = m_propositions[m_comparees[i]].habitude;
        const Vies::Resultat r = m_resultats[i];
        const FichierLangue& langue = m_contexte.langue;
        const QString devise = h.format.devise;
        image->montrer(Dessins::histogrammeNets(r, textesImages(langue, h, r, false), QSize(600, 400)),
            [&langue, r, devise](double x, double) { return classeSous(langue, r, devise, x); });
        image->setAccessibleName(texte("Histogramme") + QStringLiteral(": ") + entetes[qsizetype(i) + 1]);
        image->setAccessibleDescription(resumeHistogramme(langue, r, devise));
    }
    Label2->setText(constatsTexte());
    // The statements whole, at the window's width: the table and pictures give way.
    const QMargins marges = layout()->contentsMargins();
    Label2->setMinimumHeight(Label2->heightForWidth(width() - marges.left() - marges.right()));
}

void Comparaison1::closeEvent(QCloseEvent* evenement)
{
    Garde::operation(IdRapport::Simulation, [this] {
        if (m_execution || enCours())
            finirSerie();
    });
    evenement->accept();
}
