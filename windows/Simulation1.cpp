#include "windows/Simulation1.h"

#include "base/Garde.h"
#include "base/Sections.h"
#include "files/Profil.h"
#include "game/Statistiques.h"
#include "game/Tirage.h"
#include "platform/Plateforme.h"
#include "windows/Fenetre.h"
#include "windows/Geometrie.h"
#include "windows/Graphique.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>


namespace {

// The window's design, in twips: left, top, width, height.
struct Place {
    const char* nom;
    int gauche, haut, largeur, hauteur;
};
constexpr Place Client = { "Simulation1", 0, 0, 9480, 5640 };
constexpr Place Dessin[] = {
    { "Label1", 120, 150, 1800, 285 },
    { "Combo1", 1980, 120, 3000, 315 },
    { "Text1", 5100, 120, 1800, 315 },
    { "Command1", 7080, 90, 1080, 375 },
    { "Command2", 8280, 90, 1080, 375 },
    { "ProgressBar1", 120, 600, 5280, 285 },
    { "Label2", 5520, 600, 3840, 285 },
    { "Grid1", 120, 1020, 5160, 2640 },
    { "Picture1", 5400, 1020, 3960, 2640 },
    { "Label3", 120, 3780, 9240, 285 },
    { "Label4", 120, 4080, 9240, 285 },
    { "Label5", 120, 4380, 9240, 285 },
    { "Label6", 120, 4860, 9240, 285 },
    { "Command3", 8280, 5160, 1080, 375 },
};

template <class W>
W* placer(QWidget* parent, const char* nom)
{
    for (const Place& p : Dessin) {
        if (qstrcmp(p.nom, nom) == 0) {
            auto* w = new W(parent);
            w->setObjectName(QString::fromLatin1(nom));
            w->setGeometry(Geometrie::rect(p.gauche, p.haut, p.largeur, p.hauteur));
            return w;
        }
    }
    Q_UNREACHABLE();
}

const QString Tiret = QStringLiteral("\u2014");

QString nombre(std::uint64_t n)
{
    return QLocale().toString(qulonglong(n));
}

QString annees(std::uint64_t tirages)
{
    return QLocale().toString(Simulation::annees(tirages), 'f', 1);
}

QString duree(double secondes)
{
    return QLocale().toString(secondes, 'f', secondes < 1 ? 2 : secondes < 10 ? 1 : 0);
}

} // namespace

Simulation1::Simulation1(Contexte& contexte, std::function<QStringList()> picks, QWidget* parent)
    : QWidget(parent)
    , m_contexte(contexte)
    , m_picks(std::move(picks))
{
    Fenetre::preparerSecondaire(this, Client.nom, Geometrie::taille(Client.largeur, Client.hauteur));
    Fenetre::peindreEnVert(this);

    Label1 = placer<QLabel>(this, "Label1");
    Combo1 = placer<QComboBox>(this, "Combo1");
    Text1 = placer<QLineEdit>(this, "Text1");
    Text1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text1->setMaxLength(20);
    Label1->setBuddy(Text1);
    Command1 = placer<QPushButton>(this, "Command1");
    Command2 = placer<QPushButton>(this, "Command2");
    Command2->setEnabled(false);
    ProgressBar1 = placer<QProgressBar>(this, "ProgressBar1");
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Label2 = placer<QLabel>(this, "Label2");
    Grid1 = placer<QTableWidget>(this, "Grid1");
    Grid1->setRowCount(8);
    Grid1->setColumnCount(4);
    // The number of matches is a column of its own, under a heading; the
    // row headers would only repeat it.
    Grid1->verticalHeader()->hide();
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Grid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    Grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int k = 0; k <= 7; ++k) {
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem();
            item->setTextAlignment(c == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
            Grid1->setItem(k, c, item);
        }
        Grid1->item(k, 0)->setText(QString::number(k));
        // Screen readers still speak the hidden row headers.
        Grid1->setVerticalHeaderItem(k, new QTableWidgetItem(QString::number(k)));
        Grid1->item(k, 3)->setText(Statistiques::textePart(Statistiques::partTheorique(k)));
    }
    Label3 = placer<QLabel>(this, "Label3");
    Label4 = placer<QLabel>(this, "Label4");
    Label5 = placer<QLabel>(this, "Label5");
    Label6 = placer<QLabel>(this, "Label6");
    Picture1 = placer<Graphique>(this, "Picture1");
    Command3 = placer<QPushButton>(this, "Command3");

    setTabOrder(Combo1, Text1);
    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Grid1);
    setTabOrder(Grid1, Command3);

    // A preset picked again after typing puts its count back: activated
    // comes then, where a change of index does not.
    connect(Combo1, &QComboBox::activated, this, &Simulation1::Combo1_Click);
    connect(Combo1, &QComboBox::currentIndexChanged, this, &Simulation1::Combo1_Click);
    connect(Text1, &QLineEdit::returnPressed, this, &Simulation1::Command1_Click);
    connect(Command1, &QPushButton::clicked, this, &Simulation1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Simulation1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, &Simulation1::suivre);

    Form_Load();
    Combo1->setCurrentIndex(2);
}

Simulation1::~Simulation1() = default;

QString Simulation1::texte(const char* cle) const
{
    return m_contexte.langue.TexteLangue(Sections::Simulation, QString::fromLatin1(cle));
}

void Simulation1::Form_Load()
{
    Garde::operation(IdRapport::Simulation, [this] {
        setWindowTitle(texte("Titre"));
        Label1->setText(texte("Nombre"));
        const int choisi = qMax(0, Combo1->currentIndex());
        const QSignalBlocker bloque(Combo1);
        Combo1->clear();
        for (std::size_t i = 0; i < Simulation::Prereglages.size(); ++i)
            Combo1->addItem(m_contexte.langue.TexteLangue(Sections::Simulation, QStringLiteral("Prereglage%1").arg(i + 1)));
        Combo1->setCurrentIndex(choisi);
        Command1->setText(texte("Lancer"));
        Command2->setText(texte("Annuler"));
        Command3->setText(texte("BtnFermer"));
        Grid1->setHorizontalHeaderLabels({ texte("Bons"), texte("Tirages"), texte("Observee"), texte("Theorique") });

        // Controls without a caption of their own are named for screen readers.
        const QString nom = Label1->text().remove(QRegularExpression(QStringLiteral("[&:\\s]+$")));
        Combo1->setAccessibleName(texte("Prereglages"));
        Combo1->view()->setAccessibleName(texte("Prereglages"));
        Text1->setAccessibleName(nom);
        ProgressBar1->setAccessibleName(texte("Barre"));
        Grid1->setAccessibleName(texte("Resultats"));
        Picture1->setAccessibleName(texte("Graphique"));
        Picture1->setToolTip(texte("Graphique"));
        ecrireEtat(Label2->text());
        montrerResultat();
    });
}

void Simulation1::Combo1_Click(int index)
{
    if (index >= 0 && std::size_t(index) < Simulation::Prereglages.size())
        Text1->setText(nombre(Simulation::Prereglages[std::size_t(index)]));
}

void Simulation1::Command1_Click()
{
    Garde::operation(IdRapport::Simulation, [this] {
        if (enCours())
            return;
        // The draw's own checks of the picks, with its boxes.
        const FichierLangue& langue = m_contexte.langue;
        auto erreur = [&](const QString& message, const QString& section) {
            m_contexte.plateforme.boiteMessage(langue.TexteLangue(section, message),
                langue.TexteLangue(Sections::Main, QStringLiteral("MsgErreur")), Plateforme::Boutons::Ok, Plateforme::Icone::Erreur);
        };
        const Tirage::Choix choix = Tirage::lireChoix(m_picks());
        if (choix.verdict != Tirage::Verdict::Valide) {
            erreur(Tirage::cleMessage(choix.verdict), Sections::Main);
            return;
        }
        const std::uint64_t total = Simulation::lireNombre(Text1->text());
        if (total == 0) {
            erreur(QStringLiteral("NbInvalide"), Sections::Simulation);
            Text1->setFocus();
            Text1->selectAll();
            return;
        }

        if (!m_graineFixee)
            m_graine = Tirage::graine();
        m_moteur = std::make_unique<Simulation::Moteur>();
        m_moteur->lancer(m_graine, Simulation::masqueChoix(choix.numeros), total);
        m_resultat = {};
        m_annule = false;
        m_chrono.start();
        Command1->setEnabled(false);
        Combo1->setEnabled(false);
        Text1->setEnabled(false);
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
        if (!m_moteur)
            return;
        if (m_moteur->fini()) {
            terminer();
            return;
        }
        const std::uint64_t fait = m_moteur->fait();
        const std::uint64_t total = m_moteur->total();
        ProgressBar1->setValue(int(fait * 1000 / total));
        const double secondes = m_chrono.nsecsElapsed() / 1e9;
        if (fait == 0 || secondes <= 0)
            return;
        const double vitesse = double(fait) / secondes;
        ecrireEtat(remplir("Progression", nombre(std::uint64_t(vitesse)), duree(double(total - fait) / vitesse)));
    });
}

void Simulation1::Command2_Click()
{
    Garde::operation(IdRapport::AnnulerSimulation, [this] {
        if (!m_moteur)
            return;
        m_annule = true;
        m_moteur->arreter();
        terminer();
    });
}

void Simulation1::terminer()
{
    m_timer.stop();
    // The workers end their chunk, a millisecond or two, and stop.
    m_moteur->attendre();
    m_resultat = m_moteur->resultat();
    const double secondes = m_chrono.nsecsElapsed() / 1e9;
    ProgressBar1->setValue(int(m_resultat.tirages * 1000 / m_moteur->total()));
    m_moteur.reset();
    Command2->setEnabled(false);
    Command1->setEnabled(true);
    Combo1->setEnabled(true);
    Text1->setEnabled(true);
    Command1->setFocus();
    ecrireEtat(remplir(m_annule ? "Interrompu" : "Termine", nombre(m_resultat.tirages), duree(secondes)));
    montrerResultat();
}

void Simulation1::ecrireEtat(const QString& etat)
{
    Label2->setText(etat);
    // Empty before the first figures come, the label is named after the bar it goes with.
    Label2->setAccessibleName(etat.isEmpty() ? texte("Barre") : QString());
}

void Simulation1::montrerResultat()
{
    const double total = double(m_resultat.tirages);
    std::array<double, 8> parts {};
    for (int k = 0; k <= 7; ++k) {
        const std::uint64_t compte = m_resultat.comptes[std::size_t(k)];
        parts[std::size_t(k)] = total > 0 ? double(compte) * 100 / total : 0;
        // Before any run, a dash: an empty cell would be spoken as nothing at all.
        Grid1->item(k, 1)->setText(total > 0 ? nombre(compte) : Tiret);
        Grid1->item(k, 2)->setText(total > 0 ? Statistiques::textePart(parts[std::size_t(k)]) : Tiret);
    }
    // Label3 .. Label5: the first draw of 5, 6 and 7 matches.
    const std::array<QLabel*, 3> premiers { Label3, Label4, Label5 };
    for (int i = 0; i < 3; ++i) {
        const std::uint64_t premier = m_resultat.premiers[std::size_t(i)];
        QString quand;
        if (total > 0)
            quand = premier == 0 ? texte("Jamais") : remplir("AuTirage", nombre(premier), annees(premier));
        premiers[std::size_t(i)]->setText((remplir("Premier", QString::number(5 + i)) + QLatin1Char(' ') + quand).trimmed());
    }
    Label6->setText(remplir("Annees", nombre(m_resultat.tirages), annees(m_resultat.tirages)));
    Picture1->montrer(total > 0 ? parts : std::array<double, 8> {}, texte("Observee"), texte("Theorique"));
}

void Simulation1::closeEvent(QCloseEvent* evenement)
{
    // A run ends with its window: the workers stop and are waited for.
    if (m_moteur) {
        m_timer.stop();
        m_moteur->arreter();
        m_moteur.reset();
    }
    QWidget::closeEvent(evenement);
}
