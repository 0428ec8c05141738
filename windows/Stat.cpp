#include "windows/Stat.h"

#include "base/Garde.h"
#include "base/Nombre.h"
#include "base/Sections.h"
#include "files/Profil.h"
#include "game/Config.h"
#include "game/Statistiques.h"
#include "windows/Fenetre.h"
#include "windows/Geometrie.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

// The grid, in twips: nine columns of 720 under a header row, the count row
// and the percent row, which alone has a cell on the left for its heading.
struct Trait {
    int x1, y1, x2, y2;
};
constexpr Trait grille[] = {
    { 1080, 120, 1080, 1440 }, { 1800, 120, 1800, 1440 }, { 2520, 120, 2520, 1440 },
    { 3240, 120, 3240, 1440 }, { 3960, 120, 3960, 1440 }, { 4680, 120, 4680, 1440 },
    { 5400, 120, 5400, 1440 }, { 6120, 120, 6120, 1440 }, { 6840, 120, 6840, 1440 },
    { 7560, 120, 7560, 1440 },
    { 360, 960, 360, 1440 },
    { 1080, 120, 7560, 120 }, { 1080, 480, 7560, 480 },
    { 360, 960, 7560, 960 }, { 360, 1440, 7560, 1440 },
};

// Column c (0 to 8) of the grid: draws with c matches, then the total.
constexpr int gaucheColonne(int c)
{
    return 1200 + 720 * c;
}

} // namespace

Stat::Stat(Contexte& contexte, QWidget* parent)
    : QWidget(parent)
    , m_contexte(contexte)
{
    Fenetre::preparerSecondaire(this, "Stat", Geometrie::taille(7710, 1590));
    Fenetre::peindreEnVert(this);
    // The design's 8-point type, which the boxes narrow to fit their figures.
    QFont police = font();
    police.setPointSize(8);
    setFont(police);

    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(Geometrie::rect(120, 360, 855, 375));
    Fenetre::preparerBouton(Command1);
    connect(Command1, &QPushButton::clicked, this, &Stat::Command1_Click);

    auto etiquette = [this](int n, int gauche, int haut, Qt::Alignment alignement) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Label%1").arg(n));
        l->setGeometry(Geometrie::rect(gauche, haut, 495, 255));
        l->setAlignment(alignement);
        m_labels[n - 1] = l;
    };
    auto boite = [this](int n, int gauche, int haut) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("Text%1").arg(n));
        t->setGeometry(Geometrie::rect(gauche, haut, 495, 285));
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_texts[n - 1] = t;
    };

    // Header row: Label9 heads the no-match column, Label1 .. Label7 the
    // others, Label10 the total.
    etiquette(9, gaucheColonne(0), 240, Qt::AlignCenter);
    for (int c = 1; c <= 7; ++c)
        etiquette(c, gaucheColonne(c), 240, Qt::AlignCenter);
    etiquette(10, gaucheColonne(8), 240, Qt::AlignLeft | Qt::AlignVCenter);
    etiquette(8, 480, 1080, Qt::AlignLeft | Qt::AlignVCenter);
    Label(9)->setText(QStringLiteral("0"));
    for (int c = 1; c <= 7; ++c)
        Label(c)->setText(QString::number(c));

    for (int c = 0; c <= 8; ++c) {
        boite(1 + c, gaucheColonne(c), 600);
        boite(10 + c, gaucheColonne(c), 1080);
    }
    // One type for every box, fitted to the widest figures: counts up to
    // 32767 and percentages with two decimals, with either decimal sign.
    const QFont figures = Fenetre::policeQuiTient(Text(1), police,
        { QStringLiteral("32767"), QStringLiteral("00000"), QStringLiteral("88888"), QStringLiteral("100"),
            QStringLiteral("99,99"), QStringLiteral("99.99"), QStringLiteral("88,88"), QStringLiteral("88.88"),
            Statistiques::textePourcent(1, 3) });
    for (QLineEdit* t : m_texts)
        t->setFont(figures);
    Fenetre::rendreLisible(this);

    // Every finished draw shows here while the window is open.
    connect(&m_contexte.registre, &Registre::comptesChanges, this, [this] {
        if (isVisible())
            Form_Load();
    });
    Form_Load();
}

QString Stat::texte(const QString& section, const QString& cle) const
{
    return m_contexte.langue.TexteLangue(section, cle);
}

void Stat::Form_Load()
{
    // A failed lookup reports, and the report's sending handles events: the
    // window may be closed before the lookups are done.
    const Fenetre::Occupee occupee(this);
    Garde::operation(IdRapport::ChargementStat, [this, &occupee] {
        const EnregistrementConfig& Config = m_contexte.registre.Config;
        setWindowTitle(texte(Sections::Stats, QStringLiteral("Titre")));
        Command1->setText(texte(Sections::Stats, QStringLiteral("BtnFermer")));
        Label(10)->setText(texte(Sections::Stats, QStringLiteral("Total")));
        Label(8)->setText(texte(Sections::Stats, QStringLiteral("Pourcent")));
        const QString theorie = texte(Sections::Stats, QStringLiteral("Theorie"));
        if (!occupee.chargee())
            return;
        for (int k = 0; k <= 7; ++k) {
            const QString part = Statistiques::textePart(Statistiques::partTheorique(k));
            Text(10 + k)->setToolTip(theorie.isEmpty() ? part : theorie + QLatin1Char(' ') + part);
        }
        nommerBoites();
        Fenetre::ajusterTextes(this);

        for (int k = 1; k <= 7; ++k)
            Text(1 + k)->setText(QString::number(Config.tirageDe(k)));
        Text(9)->setText(QString::number(Config.TirageTotal));

        // Figures are read back from the boxes just written.
        double autres = 0;
        for (int n = 2; n <= 8; ++n)
            autres += Fonctions::ValeurNumerique(Text(n)->text());
        Text(1)->setText(QString::number(Fonctions::ValeurNumerique(Text(9)->text()) - autres, 'f', 0));

        if (Config.TirageTotal == 0)
            return;
        const double total = Fonctions::ValeurNumerique(Text(9)->text());
        for (int c = 0; c <= 8; ++c)
            Text(10 + c)->setText(Statistiques::textePourcent(Fonctions::ValeurNumerique(Text(1 + c)->text()), total));
    });
}

void Stat::nommerBoites()
{
    // The grid's boxes have no caption of their own: a screen reader names
    // each one after its column, "3" read as the result box reads it ("3 of
    // your 7 numbers came out."), and the percent row after its heading too.
    const QString resultat = texte(Sections::Main, QStringLiteral("Resultat"));
    const QString pourcent = Label(8)->text();
    auto nommer = [&](int colonne, const QString& nom) {
        Text(1 + colonne)->setAccessibleName(nom);
        Text(10 + colonne)->setAccessibleName(QStringLiteral("%1 %2").arg(pourcent, nom).trimmed());
    };
    for (int k = 0; k <= 7; ++k)
        nommer(k, QStringLiteral("%1 %2").arg(k).arg(resultat).trimmed());
    nommer(8, Label(10)->text());
}

void Stat::Command1_Click()
{
    const Fenetre::Occupee occupee(this);
    Garde::operation(IdRapport::FermerStat, [this] { close(); });
}

void Stat::paintEvent(QPaintEvent* evenement)
{
    QWidget::paintEvent(evenement);
    Garde::peinture(IdRapport::ChargementStat, [this] {
        QPainter peintre(this);
        peintre.setPen(QPen(Qt::black, 0));
        for (const Trait& t : grille)
            peintre.drawLine(Geometrie::pixels(t.x1), Geometrie::pixels(t.y1), Geometrie::pixels(t.x2), Geometrie::pixels(t.y2));
    });
}
