/*
 * Compares a base habit with the alternatives Comparaison::proposer suggests, over the same number
 * of lives and the same seed. Lancer takes the checked proposals, up to HabitudesMax of them, into
 * m_jouees and runs them one after another through a Vies::Execution that a 40 ms timer polls via
 * suivre and avancer. m_etape indexes m_jouees. m_comparees and m_resultats grow in step, index
 * for index. m_refus maps a proposition's index to the error number that kept it from running.
 * Once every step is done, the results become table columns, histograms and statements.
 * Cancelling, a failure or closing goes through finirSerie, which stops the timer and any
 * execution and unlocks the controls.
 */
#include "windows/Comparaison1.h"

#include "base/Garde.h"
#include "base/Sections.h"
#include "drawing/Dessins.h"
#include "files/Profil.h"
#include "lottery/Argent.h"
#include "lottery/Catalogue.h"
#include "lottery/Nombres.h"
#include "windows/Fenetre.h"
#include "windows/ImageVies.h"
#include "windows/Tableau.h"
#include "windows/VuesVies.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

Comparaison1::Comparaison1(Contexte& contexte, const Vies::Habitude& base, const QList<Format>& formats, std::uint64_t vies,
    std::uint64_t graine, QWidget* parent)
    : QWidget(parent)
    , m_contexte(contexte)
    , m_propositions(Comparaison::proposer(base, formats))
    , m_vies(vies)
    , m_graine(graine)
    , m_colonne(&Comparaison::colonne)
{
    Fenetre::preparerExtensible(this, "Comparaison1");
    Fenetre::peindreEnVert(this);
    Label1 = VuesVies::controle<QLabel>(this, "Label1");
    Label1->setWordWrap(true);
    List1 = VuesVies::controle<QListWidget>(this, "List1");
    for (std::size_t i = 0; i < m_propositions.size(); ++i) {
        auto* item = new QListWidgetItem(List1);
        // Item 0 is the base habit. It is enabled but not user-checkable, so the player cannot
        // uncheck it.
        item->setFlags(i == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // The first HabitudesMax proposals start checked, the base among them.
        item->setCheckState(i < Comparaison::HabitudesMax ? Qt::Checked : Qt::Unchecked);
    }
    Command1 = VuesVies::controle<QPushButton>(this, "Command1");
    Command2 = VuesVies::controle<QPushButton>(this, "Command2");
    Command3 = VuesVies::controle<QPushButton>(this, "Command3");
    Command3->setEnabled(false);
    ProgressBar1 = VuesVies::controle<QProgressBar>(this, "ProgressBar1");
    // A 0–1000 scale gives finer steps than a percentage when there are several habits.
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setTextVisible(false);
    Grid1 = VuesVies::table(this, "Grid1");
    Label2 = VuesVies::controle<QLabel>(this, "Label2");
    Label2->setWordWrap(true);
    Fenetre::rendreLisible(this);
    auto* images = new QHBoxLayout;
    for (std::size_t i = 0; i < Comparaison::HabitudesMax; ++i) {
        // Each picture is created under the name "Picture1" and then given its own numbered name.
        m_images.push_back(VuesVies::controle<ImageVies>(this, "Picture1"));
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
    tout->addLayout(haut);
    tout->addWidget(Grid1);
    tout->addLayout(images);
    tout->addWidget(Label2);
    connect(Command1, &QPushButton::clicked, this, &Comparaison1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(Command3, &QPushButton::clicked, this, &Comparaison1::Command3_Click);
    // A poll every 40 ms is about 25 progress updates a second.
    m_timer.setInterval(40);
    connect(&m_timer, &QTimer::timeout, this, &Comparaison1::suivre);
    Form_Load();
}

Comparaison1::~Comparaison1()
{
    // A window destroyed mid-run asks its execution to stop.
    if (m_execution)
        m_execution->arreter();
}

QString Comparaison1::texte(const char* cle) const
{
    // Texts shared with the lives windows come from the Vies section; propre reads the
    // comparison's own section.
    return m_contexte.langue.TexteLangue(Sections::Vies, QString::fromLatin1(cle));
}

QString Comparaison1::propre(const char* cle) const
{
    return m_contexte.langue.TexteLangue(Sections::Comparaison, QString::fromLatin1(cle));
}

QString Comparaison1::nom(const Comparaison::Proposition& p) const
{
    const QLocale locale = m_contexte.langue.locale();
    const Vies::Habitude& h = p.habitude;
    // The kind picks its key, for example "Sorte2" for kind 2; a wheel's text also takes the
    // wheel's number.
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
    QString n = nom(m_propositions[i]);
    // A budget that is not the base's to the cent says by how much.
    const Vies::Habitude& h = m_propositions[i].habitude;
    // The difference is taken against item 0, the base. For example, a base spending 5200 a year
    // and this habit 5720 give 520, shown with "EcartPlus".
    const qint64 ecart = Comparaison::depenseAnnuelle(h) - Comparaison::depenseAnnuelle(m_propositions.front().habitude);
    // The amounts are compared only when both habits use the same currency.
    if (ecart != 0 && h.format.devise == m_propositions.front().habitude.format.devise)
        n += QStringLiteral(" (")
            + propre(ecart > 0 ? "EcartPlus" : "EcartMoins").arg(Argent::afficher({ std::llabs(ecart), h.format.devise }, m_contexte.langue.locale()))
            + QLatin1Char(')');
    const auto refus = m_refus.find(i);
    if (refus == m_refus.cend())
        return n;
    // The engine's refusals in the player's words; anything else by its number.
    const int numero = refus->second;
    // Three known engine errors have their own "Raison<n>" text; any other number is shown inside
    // "RaisonAutre".
    const QString raison = numero == Erreurs::AppelIncorrect || numero == Erreurs::Depassement || numero == Erreurs::MemoireInsuffisante
        ? texte(qPrintable(QStringLiteral("Raison%1").arg(numero)))
        : texte("RaisonAutre").arg(numero);
    return n + QStringLiteral(" \u2014 ") + texte("Injouable").arg(raison);
}

void Comparaison1::cocher(const std::vector<std::size_t>& indices)
{
    // The loop starts at 1, so the base stays checked. An index in the list that matches no item
    // is ignored.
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
            // Only a refused line, which carries its reason and can run long, gets a tooltip.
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
        // A click during a run is ignored.
        if (enCours())
            return;
        m_jouees.clear();
        // Item 0 is always taken. The loop stops at HabitudesMax, so later checked items are
        // dropped. With a limit of 4 and items 0, 2, 3, 5 and 6 checked, it plays 0, 2, 3 and 5.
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
        // m_refus was just cleared, so every line is rebuilt without an old reason.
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
    // Called at once, outside the guard, so the first execution starts without waiting for the
    // timer's first tick.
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
    // A tick that arrives after the end or after a cancel does nothing.
    if (!enCours())
        return;
    // A failure past those of the habits: reported, and the window ready
    // for another run.
    if (!Garde::operation(IdRapport::Simulation, [this] { avancer(); })) {
        // Columns set before the failure go too: they would stand for
        // habits no longer listed as compared.
        m_comparees.clear();
        m_resultats.clear();
        m_colonnes.clear();
        m_constats.clear();
        finirSerie();
        Garde::operation(IdRapport::Simulation, [this] { montrer(); });
    }
}

// One habit after the other, each on every core; a habit that cannot be
// played is marked so in the list, and the others go on.
void Comparaison1::avancer()
{
    if (m_execution) {
        // Taking at least 1 as the total keeps an execution reporting a total of 0 from dividing
        // by zero.
        const double fait = double(m_execution->fait()) / double(std::max<std::uint64_t>(1, m_execution->total()));
        // For 4 habits, at step 1 with half of it done: 1000 × (1 + 0.5) / 4 = 375.
        ProgressBar1->setValue(int(1000 * (double(m_etape) + fait) / double(m_jouees.size())));
        // An unfinished execution is left running until the next tick.
        if (!m_execution->fini())
            return;
        // If the result throws, the habit is refused and neither list grows, so m_comparees and
        // m_resultats stay the same length.
        try {
            m_resultats.push_back(m_execution->resultat());
            m_comparees.push_back(m_jouees[m_etape]);
        } catch (const std::exception& e) {
            refuserEtape(e);
        }
        m_execution.reset();
        // A finished step advances before the next launch below.
        ++m_etape;
    }
    // A habit whose launch throws is refused, and the next one is tried in the same tick. The
    // method returns after the first launch that succeeds.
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
    // Columns are built only when every step is done, pairing m_comparees[i] with m_resultats[i].
    for (std::size_t i = 0; i < m_comparees.size(); ++i)
        m_colonnes.push_back(m_colonne(m_propositions[m_comparees[i]].habitude, m_resultats[i]));
    m_constats = Comparaison::constats(m_colonnes);
    finirSerie();
    ProgressBar1->setValue(1000);
    montrer();
}

void Comparaison1::refuserEtape(const std::exception& echec)
{
    // m_etape must still name the failing habit here, which is why callers advance it only
    // afterwards.
    const std::size_t i = m_jouees[m_etape];
    // The number is kept by proposition index, so ligne can show the reason.
    m_refus[i] = Garde::enEchec(echec).numero();
    QListWidgetItem* item = List1->item(int(i));
    item->setText(ligne(i));
    item->setToolTip(item->text());
}

void Comparaison1::finirSerie()
{
    m_timer.stop();
    if (m_execution) {
        // The execution is stopped and then waited for before it is destroyed.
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
    // When the last statement is "does not change", it receives the first column's loss. A rate of
    // 9/10 gives 100 × (1 − 0.9) = 10.00.
    if (!m_colonnes.empty() && m_colonnes.front().taux && !m_constats.empty()
        && m_constats.back().etat == Comparaison::Etat::NeChangePas) {
        const Exact::Fraction& taux = *m_colonnes.front().taux;
        const double perte = 100 * (1 - double(taux.numerateur()) / double(taux.denominateur()));
        lignes.back() = lignes.back().arg(m_contexte.langue.locale().toString(perte, 'f', 2));
    }
    return lignes.join(QLatin1Char('\n'));
}

void Comparaison1::montrer()
{
    const QLocale locale = m_contexte.langue.locale();
    const QStringList lignes { texte("LigneDepense"), texte("LignePerte"), texte("LigneEcart"), propre("LigneMediane"),
        propre("LigneDevant"), texte("LigneGain"), texte("LigneHaut") };
    Grid1->setRowCount(int(lignes.size()));
    // Column 0 names the measures; each compared habit adds one column after it.
    Grid1->setColumnCount(int(m_colonnes.size()) + 1);
    QStringList entetes { texte("Mesure") };
    for (std::size_t i = 0; i < m_colonnes.size(); ++i)
        entetes << nom(m_propositions[m_comparees[i]]).section(QLatin1Char(':'), 0, 0).trimmed();
    Grid1->setHorizontalHeaderLabels(entetes);
    for (int l = 0; l < lignes.size(); ++l)
        Grid1->setItem(l, 0, new QTableWidgetItem(lignes[l]));
    const auto pourcent = [&](double x) { return Nombres::pourcent(locale.toString(100 * x, 'g', 4), locale); };
    const auto part = [&](double x) { return Nombres::part(x, m_contexte.langue, locale); };
    const QString plage = m_contexte.langue.TexteLangue(Sections::Nombres, QStringLiteral("Plage"));
    for (std::size_t i = 0; i < m_colonnes.size(); ++i) {
        const Comparaison::Colonne& c = m_colonnes[i];
        const QString devise = m_propositions[m_comparees[i]].habitude.format.devise;
        const auto a = [&](qint64 m) { return Argent::afficher({ m, devise }, locale); };
        QString perte;
        if (c.taux)
            perte = pourcent(double(c.taux->numerateur()) / double(c.taux->denominateur()) - 1) + (c.estimation ? QLatin1Char(' ') + texte("Estimation") : QString());
        // The top tier's chance as odds, which tell small chances apart.
        const QString haut = c.chanceHaut > 0 ? part(c.chanceHaut) : propre("Jamais");
        // The values must follow the order of lignes: spend, loss, 5–95 range, median, ahead, gain
        // chance, top tier.
        const QString valeurs[] = { a(c.depenseAnnuelle), perte, plage.arg(a(c.p5), a(c.p95)), a(c.mediane), part(c.devant),
            part(c.chanceGain) + (c.approche ? QStringLiteral(" ~") : QString()), haut };
        for (int l = 0; l < lignes.size(); ++l)
            Grid1->setItem(l, int(i) + 1, new QTableWidgetItem(valeurs[l]));
    }
    Grid1->ajuster();
    for (std::size_t i = 0; i < m_images.size(); ++i) {
        ImageVies* image = m_images[i];
        // Pictures past the results are emptied.
        if (i >= m_resultats.size()) {
            image->montrer({});
            image->setAccessibleName(texte("Histogramme"));
            continue;
        }
        const Vies::Habitude& h = m_propositions[m_comparees[i]].habitude;
        const Vies::Resultat r = m_resultats[i];
        const FichierLangue& langue = m_contexte.langue;
        const QString devise = h.format.devise;
        image->montrer(Dessins::histogrammeNets(r, VuesVies::textesImages(langue, h, r, false), QSize(600, 400)),
            [&langue, r, devise](double x, double) { return VuesVies::classeSous(langue, r, devise, x); });
        // The header index is i + 1, because column 0 holds the measure names.
        image->setAccessibleName(texte("Histogramme") + QStringLiteral(": ") + entetes[qsizetype(i) + 1]);
        image->setAccessibleDescription(VuesVies::resumeHistogramme(langue, r, devise));
    }
    Label2->setText(constatsTexte());
    Fenetre::agrandir(this);
    // The statements whole, at the window's width: the table and pictures give way.
    const QMargins marges = layout()->contentsMargins();
    // The minimum height comes from the window width less the layout margins, so the statements
    // keep all their lines.
    Label2->setMinimumHeight(Label2->heightForWidth(width() - marges.left() - marges.right()));
}

void Comparaison1::closeEvent(QCloseEvent* evenement)
{
    Garde::operation(IdRapport::Simulation, [this] {
        // Closing during a run ends the series; the close is always accepted.
        if (m_execution || enCours())
            finirSerie();
    });
    evenement->accept();
}
