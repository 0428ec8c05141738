/*
 * Builds and fills a window for one format's prize tiers. The window has a heading with the price
 * and the date the rules hold from, a three-column table of tier, odds and prize, a text of
 * sources and estimates, and a ValeurBillet panel beside the table. The constructor creates and
 * lays out every widget, then calls Form_Load. Form_Load reads all texts from the language file,
 * so calling it again relabels the window in the current language. texteLot is static: it takes
 * the format and language as arguments and needs no window instance.
 */
#include "windows/TableGains.h"

#include "base/Garde.h"
#include "base/Sections.h"
#include "files/Profil.h"
#include "lottery/Argent.h"
#include "lottery/Catalogue.h"
#include "lottery/Cotes.h"
#include "windows/Fenetre.h"
#include "windows/Tableau.h"
#include "windows/ValeurBillet.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Looks up key cle in the SimulationFormats section of the given language file. The key is a plain
// Latin-1 C string.
QString texteDe(const FichierLangue& langue, const char* cle)
{
    return langue.TexteLangue(Sections::SimulationFormats, QString::fromLatin1(cle));
}

// Puts a into the template's first placeholder. An empty template is returned untouched: the
// missing text stays empty and QString::arg never sees a string with no placeholder.
QString remplir(const QString& modele, const QString& a)
{
    return modele.isEmpty() ? modele : modele.arg(a);
}

} // namespace

TableGains::TableGains(Contexte& contexte, const Format& format, QWidget* parent)
    : QWidget(parent)
    , m_contexte(contexte)
    , m_format(format)
{
    Fenetre::preparerExtensible(this, "TableGains");
    Fenetre::peindreEnVert(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Grid1 = new Tableau(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setColumnCount(3);
    // No row-number column; the first column already names each tier.
    Grid1->verticalHeader()->hide();
    m_valeur = new ValeurBillet(contexte, this);
    // The sources and the estimates, as long as they are: read-only, scrolled.
    Text1 = new QTextBrowser(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Clicked links are not followed inside the browser, so its text is never replaced.
    Text1->setOpenLinks(false);
    // At least four text lines high, so the sources stay readable when the window is shrunk.
    Text1->setMinimumHeight(4 * Text1->fontMetrics().height());
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Fenetre::preparerBouton(Command1);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    auto* milieu = new QHBoxLayout;
    milieu->addWidget(Grid1);
    milieu->addWidget(m_valeur);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(Command1);
    auto* tout = new QVBoxLayout(this);
    tout->addWidget(Label1);
    tout->addLayout(milieu);
    tout->addWidget(Text1);
    tout->addLayout(bas);
    // Form_Load runs last, once every widget and m_valeur exist, because it writes into all of
    // them.
    Fenetre::rendreLisible(this);
    Form_Load();
}

QString TableGains::texte(const char* cle) const
{
    return texteDe(m_contexte.langue, cle);
}

// Formats one tier's prize by lot type. Cotes::estimationPalier decides whether the amounts use
// the estimate form of the money formatter, and whether the result gets an estimate flag.
QString TableGains::texteLot(const Format& format, int palier, const FichierLangue& langue, bool court)
{
    // palier must be a valid index into format.paliers; it is not checked here.
    const Lot& lot = format.paliers[palier].lot;
    const QLocale locale = langue.locale();
    const bool estime = Cotes::estimationPalier(format, palier);
    auto montant = [&](qint64 m) {
        return estime ? Argent::afficherEstime({ m, format.devise }, locale) : Argent::afficher({ m, format.devise }, locale);
    };
    QString t;
    switch (lot.type) {
    // No prize returns an em dash at once, so it never gets an estimate flag.
    case Lot::Type::Aucun: return QStringLiteral("\u2014");
    case Lot::Type::Fixe:
        // Times a multiplier that every play has; an add-on's is the player's choice.
        t = lot.multiplie && format.multiplicateur ? remplir(texteDe(langue, "Multiplie"), montant(lot.montant))
                                                   : montant(lot.montant);
        break;
    // The short form drops the Moyenne wording and shows only the amount.
    case Lot::Type::Cagnotte: t = court ? montant(lot.montant) : remplir(texteDe(langue, "Moyenne"), montant(lot.montant)); break;
    case Lot::Type::Jackpot: t = remplir(texteDe(langue, "Jackpot"), montant(lot.montant)); break;
    case Lot::Type::PartieGratuite: t = texteDe(langue, "Gratuite"); break;
    case Lot::Type::Remboursement: t = texteDe(langue, "Remboursement"); break;
    }
    // An estimated tier is flagged: the short form appends a star, giving the amount followed by
    // *. The long form appends the Estimation text in brackets, or nothing when that text is
    // empty.
    if (estime) {
        const QString estimation = texteDe(langue, "Estimation");
        if (court)
            t += QLatin1Char('*');
        else if (!estimation.isEmpty())
            t += QStringLiteral(" (%1)").arg(estimation);
    }
    return t;
}

void TableGains::Form_Load()
{
    // Everything runs inside Garde::operation under the Simulation report id.
    Garde::operation(IdRapport::Simulation, [this] {
        const FichierLangue& langue = m_contexte.langue;
        const QString code = Catalogue::codeLangue(langue);
        const QLocale locale = langue.locale();
        setWindowTitle(remplir(texte("TitreTable"), Catalogue::nom(m_format, code)));
        Command1->setText(texte("BtnFermer"));

        QStringList entete;
        // The price sentence appears only for formats with money. Its template takes the formatted
        // price first, then the lines per play.
        if (m_format.avecArgent()) {
            const QString prix = texte("Prix");
            if (!prix.isEmpty())
                entete.append(prix.arg(Argent::afficher({ m_format.prix, m_format.devise }, locale)).arg(m_format.lignesParPartie));
        }
        // The start date of the rules is shown in ISO form, whatever the locale.
        entete.append(remplir(texte("AuJour"), m_format.aPartirDe.toString(Qt::ISODate)));
        // Joined by a space and trimmed, so a missing price sentence leaves no stray space.
        Label1->setText(entete.join(u' ').trimmed());

        Grid1->setHorizontalHeaderLabels({ texte("Palier"), texte("UnSur"), texte("Lot") });
        // Odds for every tier come from one Cotes::calculer call. Below, cotes.paliers is read at
        // the same index t as m_format.paliers.
        const Cotes::Table cotes = Cotes::calculer(m_format);
        Grid1->setRowCount(int(m_format.paliers.size()));
        for (int t = 0; t < m_format.paliers.size(); ++t) {
            const QStringList cellules { m_format.paliers[t].nom.pour(code), Exact::unSur(cotes.paliers[t], locale),
                texteLot(m_format, t, langue) };
            for (int c = 0; c < 3; ++c) {
                auto* item = new QTableWidgetItem(cellules[c]);
                // Tier names are aligned left; odds and prizes are aligned right so their digits
                // line up.
                item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
                Grid1->setItem(t, c, item);
            }
        }

        // Sources, then every value the sources do not settle, with why.
        QStringList bas;
        bas.append(remplir(texte("Sources"), m_format.sources.join(QStringLiteral(", "))));
        QStringList estimations;
        for (const Estimation& e : m_format.estimations)
            estimations.append(e.raison.pour(code));  // the reason names the value; the file's key is no word
        // An estimated lot adds its tier name and its note. An estimated lot with an empty note
        // adds nothing.
        for (const Palier& p : m_format.paliers)
            if (p.lot.estimation && !p.lot.note.estVide())
                estimations.append(QStringLiteral("%1 \u2014 %2").arg(p.nom.pour(code), p.lot.note.pour(code)));
        // The estimates paragraph is added only when there is at least one estimate.
        if (!estimations.isEmpty())
            bas.append(remplir(texte("Estimations"), estimations.join(QStringLiteral("; "))));
        Text1->setPlainText(bas.join(QStringLiteral("\n\n")));
        // The accessible name is the Sources template cut at its first %, with colons removed. For
        // example, "Sources: %1" gives "Sources".
        Text1->setAccessibleName(texte("Sources").section(QLatin1Char('%'), 0, 0).remove(QLatin1Char(':')).trimmed());
        Grid1->setAccessibleName(windowTitle());
        // ValeurBillet::Form_Load relabels the panel and re-applies the panel's previous format.
        // choisirFormat then installs this window's format and refreshes the figures.
        m_valeur->Form_Load();
        m_valeur->choisirFormat(m_format);
        // Columns are fitted once every cell is set; the window then grows to fit the fitted
        // table.
        Grid1->ajuster();
        Fenetre::agrandir(this);
    });
}
