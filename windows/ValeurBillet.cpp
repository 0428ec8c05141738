/*
 * A panel of input fields (jackpot, cash ratio, tax choice with a typed rate, and lines sold) that
 * recomputes a two-column table of ticket-value figures and notes on every edit. choisirFormat
 * decides which fields apply, fills their placeholders and the tax list, then refreshes.
 * actualiser parses each field, collects a red error line for any that fails, and passes only the
 * valid values on to Sorties::Figures. Form_Load relabels the fields in the current language and
 * re-applies the stored format. For a format without money the panel is hidden and actualiser
 * computes nothing.
 */
#include "windows/ValeurBillet.h"

#include "base/Echec.h"
#include "base/Garde.h"
#include "base/Sections.h"
#include "engine/Demandes.h"
#include "figures/Sorties.h"
#include "files/Profil.h"
#include "lottery/Argent.h"
#include "lottery/Catalogue.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

ValeurBillet::ValeurBillet(Contexte& contexte, QWidget* parent)
    : QWidget(parent)
    , m_contexte(contexte)
{
    setObjectName(QStringLiteral("ValeurBillet"));
    auto* formulaire = new QFormLayout;
    // Each field gets a label as its buddy for the access key, and refreshes the figures on every
    // edit.
    const auto champ = [&](QLabel*& etiquette, QLineEdit*& ligne, const char* nom) {
        etiquette = new QLabel(this);
        ligne = new QLineEdit(this);
        ligne->setObjectName(QLatin1String(nom));
        etiquette->setBuddy(ligne);
        connect(ligne, &QLineEdit::textChanged, this, &ValeurBillet::actualiser);
    };
    champ(m_etiquetteJackpot, m_jackpot, "Jackpot");
    // Connected after the refresh that champ makes, so jackpotChange is emitted once the figures
    // already reflect the new text.
    connect(m_jackpot, &QLineEdit::textChanged, this, &ValeurBillet::jackpotChange);
    champ(m_etiquetteComptant, m_comptant, "Comptant");
    champ(m_etiquetteVentes, m_ventes, "Ventes");
    m_etiquetteImpot = new QLabel(this);
    m_impot = new QComboBox(this);
    m_impot->setObjectName(QStringLiteral("Impot"));
    m_etiquetteImpot->setBuddy(m_impot);
    m_taux = new QLineEdit(this);
    m_taux->setObjectName(QStringLiteral("Taux"));
    connect(m_impot, &QComboBox::currentIndexChanged, this, &ValeurBillet::actualiser);
    connect(m_taux, &QLineEdit::textChanged, this, &ValeurBillet::actualiser);
    auto* ligneImpot = new QHBoxLayout;
    // The tax list takes the spare width; the rate box keeps its natural size.
    ligneImpot->addWidget(m_impot, 1);
    ligneImpot->addWidget(m_taux);
    formulaire->addRow(m_etiquetteJackpot, m_jackpot);
    formulaire->addRow(m_etiquetteComptant, m_comptant);
    formulaire->addRow(m_etiquetteImpot, ligneImpot);
    formulaire->addRow(m_etiquetteVentes, m_ventes);

    m_erreur = new QLabel(this);
    m_erreur->setObjectName(QStringLiteral("Erreur"));
    m_erreur->setStyleSheet(QStringLiteral("color: #b00000"));
    m_erreur->setWordWrap(true);
    m_figures = new QTableWidget(0, 2, this);
    m_figures->setObjectName(QStringLiteral("Figures"));
    m_figures->horizontalHeader()->hide();
    m_figures->verticalHeader()->hide();
    m_figures->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The label column stretches and the value column fits its contents, so no horizontal scroll
    // bar is needed.
    m_figures->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_figures->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_figures->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_notes = new QLabel(this);
    m_notes->setObjectName(QStringLiteral("Notes"));
    m_notes->setWordWrap(true);

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addLayout(formulaire);
    colonne->addWidget(m_erreur);
    colonne->addWidget(m_figures, 1);
    colonne->addWidget(m_notes);
}

QString ValeurBillet::texte(const char* cle) const
{
    return m_contexte.langue.TexteLangue(Sections::SimulationFormats, QString::fromLatin1(cle));
}

void ValeurBillet::Form_Load()
{
    m_etiquetteJackpot->setText(texte("ChampJackpot"));
    m_etiquetteComptant->setText(texte("ChampComptant"));
    m_etiquetteImpot->setText(texte("ChampImpot"));
    m_etiquetteVentes->setText(texte("ChampVentes"));
    m_taux->setPlaceholderText(texte("TauxSaisi"));
    m_figures->setAccessibleName(texte("TitreValeur"));
    // Re-applying the stored format redoes the placeholders and tax names in the new language.
    choisirFormat(m_format);
}

void ValeurBillet::choisirFormat(const Format& format)
{
    m_format = format;
    const QString code = Catalogue::codeLangue(m_contexte.langue);
    // The jackpot and sales fields apply only when the format has a jackpot tier, that is, a tier
    // index of 0 or more.
    const bool jackpot = Cotes::palierJackpot(format) >= 0;
    const QLocale locale = m_contexte.langue.locale();
    m_jackpot->setEnabled(jackpot);
    // The placeholder shows the format's own jackpot, from Cotes::jackpot with empty settings.
    m_jackpot->setPlaceholderText(jackpot ? Argent::afficher({ Cotes::jackpot(format, {}), format.devise }, locale) : QString());
    m_comptant->setEnabled(bool(format.comptant));
    // With a cash option, the placeholder shows its ratio to 4 decimals. Without one, the field is
    // disabled and the placeholder shows the SommeUnique text.
    m_comptant->setPlaceholderText(format.comptant ? Exact::decimal(*format.comptant, 4, locale) : texte("SommeUnique"));
    m_ventes->setEnabled(jackpot);
    m_ventes->setPlaceholderText(texte(format.ventes.isEmpty() ? "VentesInconnues" : "VentesEstimees"));
    // Signals are blocked while the list is rebuilt, so clearing and adding items do not each
    // trigger a refresh; actualiser runs once at the end.
    const QSignalBlocker bloque(m_impot);
    m_impot->clear();
    for (const Impot& i : format.impots)
        m_impot->addItem(i.nom.pour(code));
    if (format.impots.isEmpty())
        m_impot->addItem(texte("ImpotInconnu"));
    // The typed-rate entry is always last, and actualiser recognises it by that position.
    m_impot->addItem(texte("ImpotSaisi"));
    setVisible(format.avecArgent());
    actualiser();
}

void ValeurBillet::choisirOption(bool option)
{
    m_option = option;
    actualiser();
}

void ValeurBillet::fixerJackpot(const QString& texte)
{
    m_jackpot->setText(texte);
}

std::optional<qint64> ValeurBillet::jackpot() const
{
    return lireJackpot(m_format, m_jackpot->text());
}

// Never throws: an empty text, a format with no jackpot tier, an unreadable amount, or an amount
// Demandes::jackpot does not accept all give nullopt.
std::optional<qint64> ValeurBillet::lireJackpot(const Format& format, const QString& texte)
{
    const QString t = texte.trimmed();
    if (t.isEmpty() || Cotes::palierJackpot(format) < 0)
        return std::nullopt;
    try {
        const qint64 m = Argent::lire(t, format.devise);
        return Demandes::jackpot(format, m).accepte() ? std::optional(m) : std::nullopt;
    } catch (const Echec&) {
        return std::nullopt;
    }
}

void ValeurBillet::actualiser()
{
    // Without money the panel is hidden, and nothing is computed or shown.
    if (!m_format.avecArgent())
        return;
    Garde::operation(IdRapport::Simulation, [this] {
        const QLocale locale = m_contexte.langue.locale();
        QStringList erreurs;
        Cotes::Reglages cotes;
        // The option counts only if the player chose it and the format has one.
        cotes.option = m_option && m_format.option;
        Valeur::Reglages valeur;
        const QString jackpot = m_jackpot->text().trimmed();
        // A disabled field is ignored even when it still holds text from another format.
        if (!jackpot.isEmpty() && m_jackpot->isEnabled()) {
            try {
                const qint64 m = Argent::lire(jackpot, m_format.devise);
                const Demandes::Verdict v = Demandes::jackpot(m_format, m);
                // Only the cap fault is reported, with the typed amount and v.figures[1] filling
                // the message. Any other verdict lets the amount through to the figures.
                if (v.faute == Demandes::Faute::Plafond)
                    erreurs.append(texte("ErreurPlafond").arg(Argent::afficher({ m, m_format.devise }, locale),
                        Argent::afficher({ v.figures[1], m_format.devise }, locale)));
                else
                    cotes.jackpot = m;
            } catch (const Echec&) {
                // Argent::lire throws Echec for text that is not an amount in the format's
                // currency.
                erreurs.append(texte("ErreurMontant").arg(jackpot, m_format.devise));
            }
        }
        const QString comptant = m_comptant->text().trimmed();
        if (!comptant.isEmpty() && m_comptant->isEnabled()) {
            const std::optional<Exact::Fraction> r = Exact::lireDecimal(comptant, 6);
            // The ratio is accepted only when it reads, is above 0 and is at most 1. For example,
            // 0.55 passes, while 0 and 1.2 are errors.
            if (!r || r->estNulle() || Exact::Fraction(1) < *r)
                erreurs.append(texte("ErreurRatio").arg(comptant));
            else
                valeur.comptant = r;
        }
        // The last entry is the typed rate; only then is the rate box enabled.
        const bool saisi = m_impot->currentIndex() == m_impot->count() - 1;
        m_taux->setEnabled(saisi);
        if (saisi) {
            QString t = m_taux->text().trimmed();
            // A trailing percent sign is allowed: "12.5%" reads as 12.5 and is stored as the rate
            // 0.125.
            if (t.endsWith(QLatin1Char('%')))
                t.chop(1);
            const std::optional<Exact::Fraction> r = Exact::lireDecimal(t, 4);
            // An empty rate is not an error. An unreadable rate, or one above 100, is reported.
            if (!t.isEmpty() && (!r || Exact::Fraction(100) < *r)) {
                erreurs.append(texte("ErreurTaux").arg(m_taux->text()));
            } else if (r) {
                Impot i;
                i.taux = *r / Exact::Fraction(100);
                valeur.impot = i;
            }
        } else if (m_impot->currentIndex() >= 0 && m_impot->currentIndex() < m_format.impots.size()) {
            valeur.impot = m_format.impots[m_impot->currentIndex()];
        }
        const QString ventes = m_ventes->text().trimmed();
        if (!ventes.isEmpty() && m_ventes->isEnabled()) {
            bool ok = false;
            // Read first in the locale. Failing that, spaces, commas, underscores, apostrophes and
            // non-breaking spaces are stripped and the digits read in the C locale, so "1 000 000"
            // and "1,000,000" both give a million. Accepted from 1 to 10^12.
            const qulonglong n = locale.toULongLong(ventes, &ok);
            const qulonglong c = ok ? n : QLocale::c().toULongLong(QString(ventes).remove(QRegularExpression(QStringLiteral("[ ,_'\\u00a0\\u202f]"))), &ok);
            if (!ok || c < 1 || c > 1'000'000'000'000ull)
                erreurs.append(texte("ErreurVentes").arg(ventes));
            else
                valeur.ventes = c;
        }
        m_erreur->setText(erreurs.join(QLatin1Char('\n')));
        // The error label takes no room when every field reads.
        m_erreur->setVisible(!erreurs.isEmpty());

        // Fields that failed are simply absent from cotes and valeur, so the figures use the
        // format's own values for them.
        const Sorties::Figures figures(m_format, Catalogue::codeLangue(m_contexte.langue), cotes, valeur);
        const QList<QStringList> lignes = Sorties::valeurBillet(figures, m_contexte.langue, locale);
        // Rows are rebuilt on each refresh; value(c) gives an empty cell when a line is shorter
        // than two columns.
        m_figures->setRowCount(int(lignes.size()));
        for (int i = 0; i < lignes.size(); ++i) {
            for (int c = 0; c < 2; ++c) {
                auto* item = new QTableWidgetItem(lignes[i].value(c));
                item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
                m_figures->setItem(i, c, item);
            }
        }
        m_figures->resizeRowsToContents();
        // What a return above 100 % leaves out sits right under it.
        m_notes->setText(Sorties::notesValeur(figures, m_contexte.langue, locale).join(QStringLiteral("\n\n")));
    });
}
