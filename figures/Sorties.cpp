/*
 * Turns the figures of a format (its odds, prizes, expected value and ticket value) and the
 * results of played runs into padded text tables, JSON objects and CSV files. A Figures object
 * computes the odds table, the expected value and the ticket value once, when it is built, and
 * every writer reads from it; a played game (Partie), a set of lifetimes (ViesJouees) or a
 * hindsight result (Retro::Resultat) is passed beside it. Text tables go through colonnes. The
 * lifetime writers share totaux and palierVies, so the JSON keys and the CSV keys come from one
 * list. Every CSV goes through tableCsv, which writes a row of translated headings and then a row
 * of keys.
 */
#include "figures/Sorties.h"

#include "base/Sections.h"
#include "files/Profil.h"
#include "historique/Retro.h"
#include "lottery/Argent.h"
#include "lottery/Exact.h"
#include "lottery/FichierFormat.h"
#include "lottery/Nombres.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

using Exact::Entier;
using Exact::Fraction;

// Looks the key up in the Console section of the language file; the key is plain ASCII, so
// fromLatin1 keeps it as written.
QString mot(const FichierLangue& langue, const char* cle)
{
    return langue.TexteLangue(Sections::Console, QString::fromLatin1(cle));
}

// A table in columns apart by two blanks; the columns of `aDroite` are
// aligned on their right, as figures are.
QString colonnes(const QList<QStringList>& lignes, const QList<bool>& aDroite)
{
    // Widths are taken over every row, so a longer row adds columns and a short row leaves the
    // columns it lacks out of the layout.
    QList<qsizetype> largeurs;
    for (const QStringList& l : lignes) {
        for (qsizetype c = 0; c < l.size(); ++c) {
            if (largeurs.size() <= c)
                largeurs.append(0);
            // Each column is as wide as its longest cell, headings included.
            largeurs[c] = std::max(largeurs[c], l[c].size());
        }
    }
    QString texte;
    for (const QStringList& l : lignes) {
        QString ligne;
        for (qsizetype c = 0; c < l.size(); ++c) {
            if (c > 0)
                ligne += QStringLiteral("  ");
            // QList::value returns false past the end of the list, so columns without an entry in
            // aDroite are left-aligned; an empty list aligns everything left.
            ligne += aDroite.value(c) ? l[c].rightJustified(largeurs[c]) : l[c].leftJustified(largeurs[c]);
        }
        // Padding from a left-aligned last column is stripped from the end of the line, and a row
        // of blanks becomes an empty line. Example: widths 5 and 3 and the row "ab","c" give "ab
        // c  ", written as "ab     c".
        texte += ligne.trimmed().isEmpty() ? QString() : QString(ligne).remove(QRegularExpression(QStringLiteral("\\s+$")));
        texte += QLatin1Char('\n');
    }
    return texte;
}

// Shows an amount in minor units in the format's currency for the given locale.
QString argent(qint64 mineures, const Format& format, const QLocale& locale)
{
    return Argent::afficher({ mineures, format.devise }, locale);
}

// An exact amount in minor units, to the nearest minor unit.
QString argent(const Fraction& mineures, const Format& format, const QLocale& locale)
{
    return argent(qint64(mineures.arrondi()), format, locale);
}

// Shows a chance as "one in N"; a zero chance is shown as "-" instead of being divided.
QString unSur(const Fraction& p, const FichierLangue& langue, const QLocale& locale)
{
    if (p.estNulle())
        return QStringLiteral("-");
    return langue.TexteLangue(Sections::Formats, QStringLiteral("UnSur")).arg(Exact::unSur(p, locale));
}

QString pourcent(const Fraction& f, const QLocale& locale)
{
    // Multiplies by 100 exactly, as a fraction, before cutting to one decimal.
    return Nombres::pourcent(Exact::decimal(f * Fraction(100), 1, locale), locale);
}

// Appends " *" to figures that rest on estimates; texte adds the footnote that explains the mark
// when any shown figure carried it.
QString marque(bool estimation)
{
    return estimation ? QStringLiteral(" *") : QString();
}

// A plain decimal for JSON: exact to `decimales` places, then a double.
double nombre(const Fraction& f, int decimales)
{
    return Exact::decimal(f, decimales, QLocale::c()).toDouble();
}

// A zero chance becomes JSON null, just as the text shows "-".
QJsonValue jsonUnSur(const Fraction& p)
{
    if (p.estNulle())
        return QJsonValue::Null;
    return Exact::unSur(p, QLocale::c()).toDouble();
}

QString argentEstime(const Fraction& mineures, const Format& format, const QLocale& locale)
{
    // Rounds as argent does but shows the amount with Argent::afficherEstime.
    return Argent::afficherEstime({ qint64(mineures.arrondi()), format.devise }, locale);
}

// A share of one as a percentage.
QString part(double x, const QLocale& locale)
{
    return Nombres::pourcent(x, 1, locale);
}

// The tax rule in words.
QString impot(const Valeur::Billet& b, const Format& f, const QString& code, const FichierLangue& langue, const QLocale& locale)
{
    // With no known rule, a single phrase is returned. Otherwise a zero rate reads as no tax, a
    // zero threshold as the rate on the whole prize, and any other threshold reads as the rate
    // above it or on the whole prize, depending on auDela.
    if (!b.impotConnu)
        return mot(langue, "ImpotInconnu");
    const Impot& i = b.impot;
    QString regle;
    if (i.taux.estNulle())
        regle = mot(langue, "ImpotAucun");
    else if (i.seuil == 0)
        regle = mot(langue, "ImpotTout").arg(pourcent(i.taux, locale));
    else
        regle = mot(langue, i.auDela ? "ImpotAuDela" : "ImpotEntier").arg(pourcent(i.taux, locale), argent(i.seuil, f, locale));
    // Without a place name the rule stands alone; a name without a valid start date omits the
    // date.
    if (i.nom.estVide())
        return regle + marque(i.estimation);
    if (!i.aPartirDe.isValid())
        return mot(langue, "ImpotOu").arg(regle, i.nom.pour(code)) + marque(i.estimation);
    return mot(langue, "ImpotLieu").arg(regle, i.nom.pour(code), Nombres::date(i.aPartirDe, locale))
        + marque(i.estimation);
}

// The chance that a line wins more than it costs.
Fraction chancePlusQueLaMise(const Sorties::Figures& figures)
{
    // Sums the chances of the tiers that pay a prize strictly greater than the stake billet.mise;
    // a tier paying exactly the stake is not counted.
    Fraction p;
    for (qsizetype i = 0; i < figures.format.paliers.size(); ++i) {
        if (Cotes::paie(figures.format.paliers[i].lot)
            && figures.billet.mise < Cotes::valeur(figures.format, int(i), figures.reglages))
            p += figures.table.paliers[i];
    }
    return p;
}

// Maps one motif flag to its language key. Any other value, DejaSorti included, falls to
// MotifDejaSorti; notesValeur passes single flags only.
const char* nomMotif(unsigned motif)
{
    switch (motif) {
    case Valeur::Anniversaires: return "MotifAnniversaires";
    case Valeur::Suite: return "MotifSuite";
    case Valeur::Grille: return "MotifGrille";
    default: return "MotifDejaSorti";
    }
}

} // namespace

// esperance reads the member reglages, and billet reads the members table and reglagesValeur.
// Members are built in the order the class declares them, so those members have to be declared
// before the ones computed from them.
Sorties::Figures::Figures(const Format& format_, QString code_, Cotes::Reglages reglages_, Valeur::Reglages valeur,
    QList<Moteur::Choix> choix_)
    : format(format_)
    , code(std::move(code_))
    , reglages(std::move(reglages_))
    , table(Cotes::calculer(format_))
    , esperance(Cotes::esperance(format_, table, reglages))
    , reglagesValeur(std::move(valeur))
    , billet(Valeur::calculer(format_, table, reglages, reglagesValeur))
    , choix(std::move(choix_))
{
}

// Reads a count of draws as years at parSemaine draws a week.
double Sorties::annees(std::uint64_t tirages, int parSemaine)
{
    return Format::annees(double(tirages), parSemaine);
}

// One row per catalogue format under a heading row; every column is left-aligned.
QString Sorties::texteListe(const Catalogue& catalogue, const QString& code, const FichierLangue& langue)
{
    QList<QStringList> lignes
        = { { mot(langue, "Identifiant"), mot(langue, "Nom"), mot(langue, "AsOf"), mot(langue, "Fichier") } };
    for (const Format& f : catalogue.formats())
        lignes.append({ f.id, Catalogue::nom(f, code), Nombres::date(f.aPartirDe, langue.locale()), f.fichier });
    return colonnes(lignes, {});
}

// Lists the loaded formats, and the refused files with the field and the translated message for
// each refusal.
QJsonObject Sorties::jsonListe(const Catalogue& catalogue, const QString& code, const FichierLangue& langue)
{
    QJsonArray formats;
    for (const Format& f : catalogue.formats()) {
        formats.append(QJsonObject { { QStringLiteral("id"), f.id }, { QStringLiteral("name"), Catalogue::nom(f, code) },
            { QStringLiteral("as_of"), f.aPartirDe.toString(Qt::ISODate) }, { QStringLiteral("file"), f.fichier },
            { QStringLiteral("builtin"), catalogue.integre(f) } });
    }
    QJsonArray refus;
    for (const FichierFormat::Refus& r : catalogue.refus()) {
        refus.append(QJsonObject { { QStringLiteral("file"), r.fichier() }, { QStringLiteral("field"), r.champ() },
            { QStringLiteral("message"), FichierFormat::message(r, langue) } });
    }
    return { { QStringLiteral("formats"), formats }, { QStringLiteral("refused"), refus } };
}

// The report of one format: title, price, sources, superseded date and rounds, then the tier
// table, the summary, the ticket value and the notes. partie may be null, in which case every game
// column and game row is left out; estimations records whether any shown figure carries the
// estimate mark.
QString Sorties::texte(const Figures& figures, const Partie* partie, const FichierLangue& langue, const QLocale& locale)
{
    const Format& f = figures.format;
    const bool argentEnJeu = f.avecArgent();
    bool estimations = false;
    QString texte = mot(langue, "TitreFormat").arg(Catalogue::nom(f, figures.code), f.id,
                        Nombres::date(f.aPartirDe, locale)) + QLatin1Char('\n');
    if (argentEnJeu) {
        // The price counts as estimated when an entry in the format's estimations names the field
        // "price".
        const bool prixEstime = std::any_of(f.estimations.begin(), f.estimations.end(),
            [](const Estimation& e) { return e.champ == QLatin1String("price"); });
        estimations = estimations || prixEstime;
        texte += mot(langue, "Prix").arg(argent(f.prix, f, locale) + marque(prixEstime)).arg(f.lignesParPartie) + QLatin1Char('\n');
    }
    if (!f.sources.isEmpty())
        texte += mot(langue, "Sources").arg(f.sources.join(QStringLiteral(", "))) + QLatin1Char('\n');
    if (f.remplaceLe.isValid())
        texte += mot(langue, "Remplace").arg(Nombres::date(f.remplaceLe, locale)) + QLatin1Char('\n');
    if (f.manches > 1)
        texte += mot(langue, "Manches").arg(f.manches) + QLatin1Char('\n');
    texte += QLatin1Char('\n');

    // The headings and aDroite grow in step, so each column keeps its alignment whichever optional
    // columns are present.
    QStringList entete = { mot(langue, "Palier"), mot(langue, "Cotes") };
    QList<bool> aDroite = { false, true };
    if (argentEnJeu) {
        entete << mot(langue, "Lot");
        aDroite << true;
    }
    if (partie) {
        entete << mot(langue, "Compte") << mot(langue, "Observe");
        aDroite << true << true;
        if (argentEnJeu) {
            entete << mot(langue, "Gagne");
            aDroite << true;
        }
        entete << mot(langue, "Premier");
        aDroite << false;
    }
    QList<QStringList> lignes = { entete };
    // Plays in the game: draws × lines × rounds. This is called only when partie is not null.
    const auto jouees = [partie] {
        return partie->resultat.tirages * partie->resultat.lignes * std::uint64_t(partie->resultat.manches);
    };
    const auto colonnesPartie = [&](QStringList& ligne, std::size_t t, std::optional<qint64> gagne) {
        const std::uint64_t n = partie->resultat.comptes[t];
        // Observed frequency: hits over plays, with a floor of one play so the denominator is
        // never zero. Example: 3 hits over 2,000 draws of 5 lines in 1 round gives 3/10,000; 0
        // hits shows "-".
        ligne << locale.toString(qulonglong(n)) << unSur(Fraction(n, std::max<std::uint64_t>(jouees(), 1)), langue, locale);
        if (gagne)
            ligne << argent(*gagne, f, locale);
        const std::uint64_t premier = partie->resultat.premiers[t];
        // A first draw of 0 means the tier was never met; otherwise the draw number is shown with
        // its value in years, to one decimal.
        ligne << (premier == 0 ? mot(langue, "Jamais")
                               : mot(langue, "AuTirage").arg(locale.toString(qulonglong(premier)),
                                   locale.toString(annees(premier, partie->parSemaine), 'f', 1)));
    };
    // One row per tier. A tier that pays nothing keeps an empty prize cell so the later columns
    // stay in place.
    for (qsizetype i = 0; i < f.paliers.size(); ++i) {
        QStringList ligne = { f.paliers[i].nom.pour(figures.code), unSur(figures.table.paliers[i], langue, locale) };
        if (argentEnJeu) {
            const bool estime = Cotes::estimationPalier(f, int(i), figures.reglages);
            estimations = estimations || estime;
            const Fraction lot = Cotes::valeur(f, int(i), figures.reglages);
            ligne << (Cotes::paie(f.paliers[i].lot)
                    ? (estime ? argentEstime(lot, f, locale) : argent(lot, f, locale)) + marque(estime)
                    : QString());
        }
        // The won column is filled only when money is at stake, which matches the heading built
        // above.
        if (partie)
            colonnesPartie(ligne, std::size_t(i), argentEnJeu ? std::optional(partie->resultat.gains[std::size_t(i)]) : std::nullopt);
        lignes.append(ligne);
    }
    // The no-tier row appears only when its chance is not zero. Its count sits after the tiers, at
    // index paliers.size(), and it always wins 0.
    if (!figures.table.aucun.estNulle()) {
        QStringList ligne = { mot(langue, "Aucun"), unSur(figures.table.aucun, langue, locale) };
        if (argentEnJeu)
            ligne << QString();
        if (partie)
            colonnesPartie(ligne, std::size_t(f.paliers.size()), argentEnJeu ? std::optional<qint64>(0) : std::nullopt);
        lignes.append(ligne);
    }
    texte += colonnes(lignes, aDroite) + QLatin1Char('\n');

    QList<QStringList> bilan;
    const Cotes::Esperance& e = figures.esperance;
    if (argentEnJeu) {
        bilan.append({ mot(langue, "GainQuelconque"), unSur(figures.table.gain, langue, locale) });
        if (f.manches > 1)
            bilan.append({ mot(langue, "GainPartie"), unSur(figures.table.gainPartie, langue, locale) });
        bilan.append({ mot(langue, "Esperance"), argent(e.valeur, f, locale) + marque(e.estimation) });
        // The return rate is shown only when the expected value has one.
        if (e.taux)
            bilan.append({ mot(langue, "Taux"), pourcent(*e.taux, locale) + marque(e.estimation) });
        estimations = estimations || e.estimation;
    }
    if (partie) {
        const Moteur::Resultat& r = partie->resultat;
        bilan.append({ mot(langue, "Tirages"),
            mot(langue, "TiragesDetail")
                .arg(locale.toString(qulonglong(r.tirages)), locale.toString(annees(r.tirages, partie->parSemaine), 'f', 1))
                .arg(partie->parSemaine) });
        bilan.append({ mot(langue, "Lignes"), locale.toString(qulonglong(r.lignes)) });
        bilan.append({ mot(langue, "Graine"), QString::number(partie->graine) });
        if (argentEnJeu) {
            bilan.append({ mot(langue, "Depense"), argent(r.depense, f, locale) });
            bilan.append({ mot(langue, "Gagne"), argent(r.gagne, f, locale) });
            bilan.append({ mot(langue, "Net"), argent(r.gagne - r.depense, f, locale) });
            // The observed return rate is shown only when something was spent, which keeps the
            // fraction's denominator above zero.
            if (r.depense > 0)
                bilan.append({ mot(langue, "TauxObserve"), pourcent(Fraction(Exact::Entier(r.gagne), Exact::Entier(r.depense)), locale) });
        }
    }
    if (!bilan.isEmpty())
        texte += colonnes(bilan, { false, true });
    // Comes back empty when the format has no money, in which case the whole section is skipped.
    const QList<QStringList> valeur = valeurBillet(figures, langue, locale);
    if (!valeur.isEmpty()) {
        texte += QLatin1Char('\n') + mot(langue, "ValeurTitre") + QLatin1Char('\n') + colonnes(valeur, { false, true });
        estimations = estimations || figures.billet.estimation;
    }
    for (const QString& note : notesValeur(figures, langue, locale))
        texte += QLatin1Char('\n') + note + QLatin1Char('\n');
    if (estimations)
        texte += QLatin1Char('\n') + mot(langue, "Estimation") + QLatin1Char('\n');
    return texte;
}

// Exact probabilities go out as fraction text, "one_in" as a double, and prizes rounded to minor
// units; the game fields are added only when partie is not null.
QJsonObject Sorties::json(const Figures& figures, const Partie* partie)
{
    const Format& f = figures.format;
    QJsonArray paliers;
    QJsonObject premiers;
    for (qsizetype i = 0; i < f.paliers.size(); ++i) {
        const std::size_t t = std::size_t(i);
        const Fraction& p = figures.table.paliers[i];
        QJsonObject palier { { QStringLiteral("id"), f.paliers[i].id },
            { QStringLiteral("name"), f.paliers[i].nom.pour(figures.code) },
            { QStringLiteral("probability"), p.texte() }, { QStringLiteral("one_in"), jsonUnSur(p) },
            { QStringLiteral("prize"), Cotes::paie(f.paliers[i].lot)
                    ? QJsonValue(qint64(Cotes::valeur(f, int(i), figures.reglages).arrondi()))
                    : QJsonValue(0) },
            { QStringLiteral("estimate"), f.avecArgent() && Cotes::estimationPalier(f, int(i), figures.reglages) } };
        if (partie) {
            palier.insert(QStringLiteral("count"), qint64(partie->resultat.comptes[t]));
            palier.insert(QStringLiteral("won"), partie->resultat.gains[t]);
            const std::uint64_t premier = partie->resultat.premiers[t];
            // A tier never met gets null for first_hit, both in the tier and in the top-level map
            // keyed by tier id.
            const QJsonValue premiere = premier == 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(qint64(premier));
            palier.insert(QStringLiteral("first_hit"), premiere);
            premiers.insert(f.paliers[i].id, premiere);
        }
        paliers.append(palier);
    }
    QJsonObject aucun { { QStringLiteral("probability"), figures.table.aucun.texte() } };
    if (partie)
        aucun.insert(QStringLiteral("count"), qint64(partie->resultat.comptes.back()));

    const Cotes::Esperance& e = figures.esperance;
    QJsonObject o { { QStringLiteral("format"), f.id },
        { QStringLiteral("currency"), f.avecArgent() ? QJsonValue(f.devise) : QJsonValue(QJsonValue::Null) },
        { QStringLiteral("tiers"), paliers }, { QStringLiteral("no_tier"), aucun },
        { QStringLiteral("any_prize"), figures.table.gain.texte() },
        { QStringLiteral("expected_value"), nombre(e.valeur, 2) },
        { QStringLiteral("return_rate"), e.taux ? QJsonValue(nombre(*e.taux, 6)) : QJsonValue(QJsonValue::Null) },
        { QStringLiteral("estimate"), e.estimation }, { QStringLiteral("rounds"), f.manches },
        { QStringLiteral("any_prize_per_play"), figures.table.gainPartie.texte() },
        { QStringLiteral("superseded_on"),
            f.remplaceLe.isValid() ? QJsonValue(f.remplaceLe.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null) } };
    // Adds the ticket-value fields to o in place.
    jsonValeur(figures, o);
    if (partie) {
        const Moteur::Resultat& r = partie->resultat;
        o.insert(QStringLiteral("draws"), qint64(r.tirages));
        o.insert(QStringLiteral("lines"), qint64(r.lignes));
        o.insert(QStringLiteral("seed"), jsonGraine(partie->graine));
        o.insert(QStringLiteral("spent"), r.depense);
        o.insert(QStringLiteral("won"), r.gagne);
        o.insert(QStringLiteral("net"), r.gagne - r.depense);
        o.insert(QStringLiteral("first_hit"), premiers);
    }
    return o;
}

// 2^53 is 9,007,199,254,740,992: a seed at or above it is written as a decimal string, and any
// smaller seed as a number.
QJsonValue Sorties::jsonGraine(std::uint64_t graine)
{
    // Beyond 2^53 a JSON number loses digits: the seed goes as a text when
    // it would.
    return graine < (std::uint64_t(1) << 53) ? QJsonValue(qint64(graine)) : QJsonValue(QString::number(graine));
}

namespace {

// The share of lifetimes; none played gives 0 rather than a division by zero.
double partVies(std::uint64_t n, std::uint64_t sur)
{
    return sur == 0 ? 0 : double(n) / double(sur);
}

// Draws as years, for each kind of wait; none when there is none.
std::optional<double> enAnnees(const Vies::Resultat& r, std::optional<double> tirages)
{
    // A wait has no years when there is no wait or no draws per week to read it by.
    if (!tirages || r.parSemaine <= 0)
        return std::nullopt;
    return r.annees(*tirages);
}
// Converts a whole wait in draws to a double and reads it as years the same way.
std::optional<double> enAnnees(const Vies::Resultat& r, std::optional<std::uint64_t> tirages)
{
    return tirages ? enAnnees(r, std::optional<double>(double(*tirages))) : std::nullopt;
}

QJsonValue jsonNombre(std::optional<double> x)
{
    return x ? QJsonValue(*x) : QJsonValue(QJsonValue::Null);
}

// A CSV field, quoted when it must be.
QString champCsv(const QString& texte)
{
    // Quotes a field that holds a comma, a quote, CR or LF, and doubles every inner quote: a"b
    // becomes "a""b".
    if (!texte.contains(QLatin1Char(',')) && !texte.contains(QLatin1Char('"')) && !texte.contains(QLatin1Char('\n'))
        && !texte.contains(QLatin1Char('\r')))
        return texte;
    return QLatin1Char('"') + QString(texte).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A number as a spreadsheet reads it in any language: a point, no exponent.
QString nombreCsv(std::optional<double> x)
{
    if (!x)
        return {};
    // Fixed notation at 12 decimals never uses an exponent; trailing zeros and a bare point are
    // then chopped. Example: 0.25 gives "0.250000000000", then "0.25". A tiny negative that gives
    // "-0" is written as "0".
    QString t = QString::number(*x, 'f', 12);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

// An amount in minor units as currency units with a point: "-3985.14".
QString montantCsv(qint64 mineures, const QString& devise)
{
    // The currency's count of decimals comes from Argent::decimales; a currency without decimals
    // is written as a plain integer.
    const int d = Argent::decimales(devise);
    if (d == 0)
        return QString::number(mineures);
    quint64 unite = 1;
    for (int i = 0; i < d; ++i)
        unite *= 10;
    // Takes the magnitude without negating the lowest qint64: -(m + 1) + 1. Example: -398514 with
    // 2 decimals gives a = 398514 and writes "-3985.14"; -5 writes "-0.05".
    const quint64 a = mineures < 0 ? quint64(-(mineures + 1)) + 1 : quint64(mineures);
    return (mineures < 0 ? QStringLiteral("-") : QString()) + QString::number(a / unite) + QLatin1Char('.')
        + QString::number(a % unite).rightJustified(d, QLatin1Char('0'));
}

// The totals of the lifetimes, by their JSON and CSV names.
QList<std::pair<QString, QJsonValue>> totaux(const Sorties::Figures& figures, const Sorties::ViesJouees& vies)
{
    // The order of this list is the order of the JSON fields and of the CSV columns. expected_net
    // is rounded with llround, halves away from zero.
    const Vies::Resultat& r = vies.resultat;
    return {
        { QStringLiteral("count"), qint64(r.vies) },
        { QStringLiteral("requested"), qint64(r.demandees) },
        { QStringLiteral("cancelled"), r.annule },
        { QStringLiteral("draws"), qint64(r.tirages) },
        { QStringLiteral("per_week"), r.parSemaine },
        { QStringLiteral("years"), r.annees(double(r.tirages)) },
        { QStringLiteral("lines"), qint64(r.lignes) },
        { QStringLiteral("share"), QStringLiteral("%1/%2").arg(r.parts).arg(r.partsGroupe) },
        { QStringLiteral("addon"), figures.reglages.option },
        { QStringLiteral("seed"), Sorties::jsonGraine(vies.graine) },
        { QStringLiteral("spent"), r.depense },
        { QStringLiteral("group_spent"), r.depenseGroupe },
        { QStringLiteral("mean_net"), r.moyenne },
        { QStringLiteral("median_net"), r.mediane },
        { QStringLiteral("p5_net"), r.p5 },
        { QStringLiteral("p95_net"), r.p95 },
        { QStringLiteral("best_net"), r.meilleur },
        { QStringLiteral("worst_net"), r.pire },
        { QStringLiteral("expected_net"), qint64(std::llround(r.attendu)) },
        { QStringLiteral("estimate"), r.estimation },
        { QStringLiteral("share_ahead"), partVies(r.devant, r.vies) },
        { QStringLiteral("waits_approximate"), r.approche },
    };
}

// Per tier, by their JSON and CSV names.
QList<std::pair<QString, QJsonValue>> palierVies(const Sorties::Figures& figures, const Vies::Resultat& r, std::size_t t)
{
    // Tier t of the lifetimes beside its exact chance; waits with nothing to read become null.
    const Vies::PalierVie& p = r.paliers[t];
    const Fraction& probabilite = figures.table.paliers[qsizetype(t)];
    return {
        { QStringLiteral("name"), figures.format.paliers[qsizetype(t)].nom.pour(figures.code) },
        { QStringLiteral("probability"), probabilite.texte() },
        { QStringLiteral("one_in"), jsonUnSur(probabilite) },
        { QStringLiteral("share_hit"), partVies(p.atteintes, r.vies) },
        { QStringLiteral("expected_share_hit"), p.partAttendue },
        { QStringLiteral("expected_wait_years"), jsonNombre(enAnnees(r, p.attenteMoyenne)) },
        { QStringLiteral("median_wait_years"), jsonNombre(enAnnees(r, p.attenteMediane)) },
        { QStringLiteral("simulated_median_wait_years"), jsonNombre(enAnnees(r, p.medianeSimulee)) },
    };
}

// The totals that are amounts of money.
bool estMontant(const QString& cle)
{
    // The CSV writes these keys as currency units through montantCsv instead of as minor units.
    static const QStringList montants { QStringLiteral("spent"), QStringLiteral("group_spent"), QStringLiteral("mean_net"),
        QStringLiteral("median_net"), QStringLiteral("p5_net"), QStringLiteral("p95_net"), QStringLiteral("best_net"),
        QStringLiteral("worst_net"), QStringLiteral("expected_net") };
    return montants.contains(cle);
}

// The headings a reader reads over each column of the CSV, by key.
QString titreCsv(const FichierLangue& langue, const QString& cle)
{
    // Maps each key to its language key; a key not in the table, or one whose translation is
    // empty, is written as the key itself.
    static const std::pair<const char*, const char*> mots[] = {
        { "name", "Palier" }, { "probability", "CsvProbabilite" }, { "one_in", "CsvUnSur" }, { "share_hit", "ViesAtteint" },
        { "expected_share_hit", "ViesAtteintExact" }, { "expected_wait_years", "ViesAttente" },
        { "median_wait_years", "ViesAttenteMediane" }, { "simulated_median_wait_years", "ViesMedianeSimulee" },
        { "format", "CsvFormat" }, { "currency", "CsvDevise" }, { "count", "CsvNombre" }, { "requested", "CsvDemandees" },
        { "cancelled", "CsvAnnulees" }, { "draws", "CsvTirages" }, { "per_week", "CsvParSemaine" }, { "years", "CsvAnnees" },
        { "lines", "CsvLignes" }, { "share", "CsvPart" }, { "addon", "CsvOption" }, { "seed", "Graine" },
        { "spent", "ViesDepense" }, { "group_spent", "CsvDepenseGroupe" }, { "mean_net", "ViesMoyenne" },
        { "median_net", "ViesMediane" }, { "p5_net", "ViesP5" }, { "p95_net", "ViesP95" }, { "best_net", "ViesMeilleur" },
        { "worst_net", "ViesPire" }, { "expected_net", "ViesAttendu" }, { "estimate", "CsvEstimation" },
        { "share_ahead", "ViesDevant" }, { "waits_approximate", "CsvApproche" },
    };
    for (const auto& [k, m] : mots)
        if (cle == QLatin1String(k)) {
            const QString t = mot(langue, m);
            return t.isEmpty() ? cle : t;
        }
    return cle;
}

// A table as CSV: a byte-order mark, the headings, the keys, the rows.
QByteArray tableCsv(const QStringList& titres, const QStringList& cles, const QList<QStringList>& rangs)
{
    // Lines end in CRLF and the bytes start with a UTF-8 byte-order mark. Only the headings are
    // escaped here; callers pass keys and cells already escaped.
    const QString fin = QStringLiteral("\r\n");
    QStringList entetes;
    for (const QString& t : titres)
        entetes << champCsv(t);
    QString csv = entetes.join(QLatin1Char(',')) + fin + cles.join(QLatin1Char(',')) + fin;
    for (const QStringList& rang : rangs)
        csv += rang.join(QLatin1Char(',')) + fin;
    return QByteArrayLiteral("\xEF\xBB\xBF") + csv.toUtf8();
}

QString valeurCsv(const QJsonValue& v)
{
    // Bools become true or false. Whole doubles below 10^15 in magnitude are written as integers
    // (12.0 gives "12") and other doubles through nombreCsv; anything else is written as its
    // quoted text.
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isDouble()) {
        const double x = v.toDouble();
        return x == std::floor(x) && std::abs(x) < 1e15 ? QString::number(qint64(x)) : nombreCsv(x);
    }
    return champCsv(v.toString());
}

} // namespace

// The habit line; then the share line, only for a group of more than one share, and the cancelled
// line, only when the run was stopped early.
QStringList Sorties::enteteVies(const Figures& figures, const ViesJouees& vies, const FichierLangue& langue, const QLocale& locale)
{
    const Vies::Resultat& r = vies.resultat;
    QStringList lignes = { mot(langue, "ViesHabitude")
                               .arg(locale.toString(qulonglong(r.demandees)), locale.toString(qulonglong(r.tirages)),
                                   locale.toString(r.annees(double(r.tirages)), 'f', 1))
                               .arg(r.parSemaine)
                               .arg(locale.toString(qulonglong(r.lignes))) };
    if (r.partsGroupe > 1)
        lignes << mot(langue, "ViesPart").arg(r.parts).arg(r.partsGroupe).arg(argent(r.depenseGroupe, figures.format, locale));
    if (r.annule)
        lignes << mot(langue, "ViesAnnulees").arg(locale.toString(qulonglong(r.vies)), locale.toString(qulonglong(r.demandees)));
    return lignes;
}

// The money rows appear only when the format has money; the seed row is always present.
QList<QStringList> Sorties::chiffresVies(const Figures& figures, const ViesJouees& vies, const FichierLangue& langue, const QLocale& locale)
{
    const Format& f = figures.format;
    const Vies::Resultat& r = vies.resultat;
    QList<QStringList> bilan;
    if (f.avecArgent()) {
        bilan.append({ mot(langue, "ViesDepense"), argent(r.depense, f, locale) });
        bilan.append({ mot(langue, "ViesAttendu"), argent(qint64(std::llround(r.attendu)), f, locale) + marque(r.estimation) });
        bilan.append({ mot(langue, "ViesMoyenne"), argent(r.moyenne, f, locale) });
        bilan.append({ mot(langue, "ViesMediane"), argent(r.mediane, f, locale) });
        bilan.append({ mot(langue, "ViesP5"), argent(r.p5, f, locale) });
        bilan.append({ mot(langue, "ViesP95"), argent(r.p95, f, locale) });
        bilan.append({ mot(langue, "ViesPire"), argent(r.pire, f, locale) });
        bilan.append({ mot(langue, "ViesMeilleur"), argent(r.meilleur, f, locale) });
        bilan.append({ mot(langue, "ViesDevant"), Nombres::part(partVies(r.devant, r.vies), langue, locale) });
    }
    bilan.append({ mot(langue, "Graine"), QString::number(vies.graine) });
    return bilan;
}

// Years take two decimals below 10 and one from 10 up; a wait that does not exist reads as never.
QList<QStringList> Sorties::paliersVies(const Figures& figures, const ViesJouees& vies, const FichierLangue& langue, const QLocale& locale)
{
    const Vies::Resultat& r = vies.resultat;
    const auto annees = [&](std::optional<double> a) { return a ? locale.toString(*a, 'f', *a < 10 ? 2 : 1) : mot(langue, "Jamais"); };
    QList<QStringList> lignes = { { mot(langue, "Palier"), mot(langue, "ViesAtteint"), mot(langue, "ViesAtteintExact"),
        mot(langue, "ViesAttente"), mot(langue, "ViesAttenteMediane"), mot(langue, "ViesMedianeSimulee") } };
    for (std::size_t t = 0; t < r.paliers.size(); ++t) {
        const Vies::PalierVie& p = r.paliers[t];
        lignes.append({ figures.format.paliers[qsizetype(t)].nom.pour(figures.code),
            Nombres::part(partVies(p.atteintes, r.vies), langue, locale), Nombres::part(p.partAttendue, langue, locale),
            annees(enAnnees(r, p.attenteMoyenne)), annees(enAnnees(r, p.attenteMediane)), annees(enAnnees(r, p.medianeSimulee)) });
    }
    return lignes;
}

// Gives a note only when the mean net is above the median net; otherwise it returns an empty
// string.
QString Sorties::noteMoyenne(const Vies::Resultat& r, const FichierLangue& langue)
{
    return r.moyenne > r.mediane ? langue.TexteLangue(Sections::Nombres, QStringLiteral("MoyenneAuDessus")) : QString();
}

// Notes in a fixed order: mean above median, approximate waits, estimates.
QStringList Sorties::notesVies(const ViesJouees& vies, const FichierLangue& langue)
{
    QStringList notes;
    if (const QString moyenne = noteMoyenne(vies.resultat, langue); !moyenne.isEmpty())
        notes << moyenne;
    if (vies.resultat.approche)
        notes << mot(langue, "ViesApproche");
    if (vies.resultat.estimation)
        notes << mot(langue, "Estimation");
    return notes;
}

// Title, header lines, the money summary, the tier table and the notes, separated by blank lines.
QString Sorties::texteVies(const Figures& figures, const ViesJouees& vies, const FichierLangue& langue, const QLocale& locale)
{
    QString texte = mot(langue, "ViesTitre") + QLatin1Char('\n');
    for (const QString& l : enteteVies(figures, vies, langue, locale))
        texte += l + QLatin1Char('\n');
    texte += QLatin1Char('\n') + colonnes(chiffresVies(figures, vies, langue, locale), { false, true }) + QLatin1Char('\n');
    texte += colonnes(paliersVies(figures, vies, langue, locale), { false, true, true, true, true, true });
    for (const QString& n : notesVies(vies, langue))
        texte += QLatin1Char('\n') + n + QLatin1Char('\n');
    return texte;
}

// Totals at the top level and one object per tier under "tiers", with the keys used by the CSV.
QJsonObject Sorties::jsonVies(const Figures& figures, const ViesJouees& vies)
{
    QJsonObject o;
    for (const auto& [nom, valeur] : totaux(figures, vies))
        o.insert(nom, valeur);
    QJsonArray paliers;
    for (std::size_t t = 0; t < vies.resultat.paliers.size(); ++t) {
        QJsonObject palier;
        for (const auto& [nom, valeur] : palierVies(figures, vies.resultat, t))
            palier.insert(nom, valeur);
        paliers.append(palier);
    }
    o.insert(QStringLiteral("tiers"), paliers);
    return o;
}

// Headings and keys are taken from the first tier's fields, so every row has the same columns in
// the same order; the key "name" is written as "tier", and null values become empty cells.
QByteArray Sorties::csvPaliers(const Figures& figures, const ViesJouees& vies, const FichierLangue& langue)
{
    QStringList titres, cles;
    QList<QStringList> rangs;
    for (std::size_t t = 0; t < vies.resultat.paliers.size(); ++t) {
        const auto champs = palierVies(figures, vies.resultat, t);
        QStringList rang;
        for (const auto& [cle, valeur] : champs) {
            if (t == 0) {
                titres << titreCsv(langue, cle);
                cles << (cle == QLatin1String("name") ? QStringLiteral("tier") : cle);
            }
            rang << (valeur.isNull() ? QString() : valeurCsv(valeur));
        }
        rangs << rang;
    }
    return tableCsv(titres, cles, rangs);
}

// A single row: format and currency first, then the totals. Amounts stored as numbers are written
// through montantCsv as currency units.
QByteArray Sorties::csvTotaux(const Figures& figures, const ViesJouees& vies, const FichierLangue& langue)
{
    const QString devise = figures.format.devise;
    QStringList titres { titreCsv(langue, QStringLiteral("format")), titreCsv(langue, QStringLiteral("currency")) };
    QStringList cles { QStringLiteral("format"), QStringLiteral("currency") };
    QStringList rang { champCsv(figures.format.id), devise };
    for (const auto& [cle, valeur] : totaux(figures, vies)) {
        titres << titreCsv(langue, cle);
        cles << cle;
        rang << (estMontant(cle) && valeur.isDouble() ? montantCsv(valeur.toInteger(), devise) : valeurCsv(valeur));
    }
    return tableCsv(titres, cles, { rang });
}

// Inserts "-figures" before the file's suffix: "out/vies.csv" gives "out/vies-figures.csv", and a
// path with no suffix gets ".csv" added.
QString Sorties::cheminTotaux(const QString& chemin)
{
    const QFileInfo info(chemin);
    const QString suffixe = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return chemin.left(chemin.size() - suffixe.size()) + QStringLiteral("-figures") + (suffixe.isEmpty() ? QStringLiteral(".csv") : suffixe);
}

// chemins chooses the titles for the bankroll paths instead of those for the spread of nets. The
// money lambda captures the currency and the locale by value, so it does not depend on figures
// after this returns.
Dessins::Textes Sorties::textesImages(const Figures& figures, const Vies::Resultat& resultat, const FichierLangue& langue,
    const QLocale& locale, bool chemins)
{
    Dessins::Textes textes;
    textes.titre = chemins ? mot(langue, "CheminsTitre")
                           : mot(langue, "ImageTitre").arg(Catalogue::nom(figures.format, figures.code), locale.toString(qulonglong(resultat.vies)));
    textes.axeNet = mot(langue, chemins ? "CheminsNet" : "ImageAxeNet");
    textes.axeVies = mot(langue, "ImageAxeVies");
    textes.attendu = mot(langue, "ImageAttendu");
    textes.annees = mot(langue, "CheminsAnnees");
    textes.argent = [devise = figures.format.devise, locale](qint64 m) { return Argent::afficher({ m, devise }, locale); };
    return textes;
}

// Gathers the same header, summary, tier table and notes that texteVies prints, for a drawn
// summary.
Dessins::Resume Sorties::resume(const Figures& figures, const ViesJouees& vies, const FichierLangue& langue, const QLocale& locale)
{
    Dessins::Resume r;
    r.titre = mot(langue, "PdfTitre").arg(Catalogue::nom(figures.format, figures.code));
    r.lignes = enteteVies(figures, vies, langue, locale);
    r.chiffres = chiffresVies(figures, vies, langue, locale);
    r.paliers = paliersVies(figures, vies, langue, locale);
    r.notes = notesVies(vies, langue);
    return r;
}

// Rows about the jackpot appear only when one is advertised; the cash row appears only for an
// annuity, and it is marked when the ratio is not the player's own.
QList<QStringList> Sorties::valeurBillet(const Figures& figures, const FichierLangue& langue, const QLocale& locale)
{
    const Format& f = figures.format;
    const Valeur::Billet& b = figures.billet;
    QList<QStringList> lignes;
    if (!f.avecArgent())
        return lignes;
    if (b.annonce > 0) {
        lignes.append({ mot(langue, "JackpotAnnonce"), argent(b.annonce, f, locale) });
        if (b.annuite) {
            lignes.append({ mot(langue, "Comptant").arg(Exact::decimal(b.ratio, 4, locale)),
                argent(b.comptant, f, locale) + marque(!b.ratioDuJoueur) });
        }
    }
    lignes.append({ mot(langue, "Impot"), impot(b, f, figures.code, langue, locale) });
    if (b.annonce > 0) {
        lignes.append({ mot(langue, "ApresImpot"), argent(b.apresImpot, f, locale) });
        lignes.append({ mot(langue, "Ventes"),
            b.ventes ? (b.ventesEstimees ? mot(langue, "VentesEstimees").arg(locale.toString(qulonglong(*b.ventes))) + marque(true)
                                         : locale.toString(qulonglong(*b.ventes)))
                     : mot(langue, "VentesInconnues") });
        lignes.append({ mot(langue, "PartGagnante"), part(b.part, locale) + marque(b.ventesEstimees) });
        lignes.append({ mot(langue, "ParLigne"), argent(b.parLigne, f, locale) + marque(b.estimation) });
    }
    lignes.append({ mot(langue, "ValeurSansJackpot"), argent(b.sansJackpot, f, locale) });
    lignes.append({ mot(langue, "EsperanceNette"), argent(b.nette, f, locale) + marque(b.estimation) });
    if (b.tauxNet)
        lignes.append({ mot(langue, "TauxNet"), pourcent(*b.tauxNet, locale) + marque(b.estimation) });
    if (b.annonce > 0) {
        lignes.append({ mot(langue, "Equilibre"),
            b.equilibre ? argentEstime(Fraction(Entier(*b.equilibre)), f, locale) + marque(b.estimation) : mot(langue, "Jamais") });
    }
    return lignes;
}

// Notes appear only when money is at stake: rates above 100%, jackpot sharing, and chosen lines
// whose main numbers match common patterns.
QStringList Sorties::notesValeur(const Figures& figures, const FichierLangue& langue, const QLocale& locale)
{
    const Format& f = figures.format;
    const Valeur::Billet& b = figures.billet;
    QStringList notes;
    if (!f.avecArgent())
        return notes;
    // A rate counts only when it is strictly above 1.
    const auto audela = [](const std::optional<Fraction>& t) { return t && Fraction(1) < *t; };
    if (audela(b.tauxNominal) || audela(b.tauxNet)) {
        if (audela(b.tauxNominal) && b.annonce > 0)
            notes.append(mot(langue, "PlusDeCentNominal"));
        notes.append(mot(langue, "PlusDeCentChance")
                         .arg(Exact::unSur(b.chanceJackpot, locale), Exact::unSur(chancePlusQueLaMise(figures), locale)));
    }
    if (b.annonce > 0 && !b.ventes)
        notes.append(mot(langue, "SansPartage"));
    if (b.annonce > 0 && b.ventes) {
        // The expected number of other jackpot lines among the sales: sales × the jackpot chance,
        // taken as a double from its numerator and denominator.
        const double lambda = double(*b.ventes) * double(b.chanceJackpot.numerateur()) / double(b.chanceJackpot.denominateur());
        QStringList parts;
        // For each popularity weight, the share of the jackpot the line could expect to keep.
        for (const double w : Valeur::Popularites)
            parts.append(mot(langue, "Fois").arg(locale.toString(w), part(Valeur::partPopulaire(lambda, w), locale)));
        notes.append(mot(langue, "PartsPopularite").arg(parts.join(QStringLiteral(", "))));
    }
    for (qsizetype i = 0; i < figures.choix.size(); ++i) {
        // Gives a bit set of patterns for the line's main numbers; a line that matches none gets
        // no note.
        const unsigned m = Valeur::motifs(f, figures.choix[i].principal, figures.passes);
        if (m == 0)
            continue;
        QStringList raisons;
        // Reasons are listed in this fixed order, whatever the order of the flags.
        for (const unsigned motif : { Valeur::Anniversaires, Valeur::Suite, Valeur::Grille, Valeur::DejaSorti }) {
            if (m & motif)
                raisons.append(mot(langue, nomMotif(motif)));
        }
        QStringList nombres;
        for (const int n : figures.choix[i].principal)
            nombres.append(QString::number(n));
        notes.append(mot(langue, "Populaire").arg(nombres.join(QLatin1Char(' ')), raisons.join(QStringLiteral(", "))));
    }
    return notes;
}

// Adds nothing when the format has no money; when no jackpot is advertised, "jackpot_value" is set
// to null.
void Sorties::jsonValeur(const Figures& figures, QJsonObject& o)
{
    const Valeur::Billet& b = figures.billet;
    if (!figures.format.avecArgent())
        return;
    if (b.annonce > 0) {
        o.insert(QStringLiteral("jackpot_value"),
            QJsonObject { { QStringLiteral("advertised"), b.annonce }, { QStringLiteral("cash"), b.comptant },
                { QStringLiteral("cash_ratio"), nombre(b.ratio, 6) },
                { QStringLiteral("tax_rate"), b.impotConnu ? QJsonValue(nombre(b.impot.taux, 6)) : QJsonValue(QJsonValue::Null) },
                { QStringLiteral("after_tax"), b.apresImpot },
                { QStringLiteral("sales"), b.ventes ? QJsonValue(qint64(*b.ventes)) : QJsonValue(QJsonValue::Null) },
                { QStringLiteral("sales_estimated"), b.ventesEstimees },
                { QStringLiteral("share"), b.part }, { QStringLiteral("per_line"), nombre(b.parLigne, 4) } });
    } else {
        o.insert(QStringLiteral("jackpot_value"), QJsonValue::Null);
    }
    o.insert(QStringLiteral("expected_value_net"), nombre(b.nette, 4));
    o.insert(QStringLiteral("return_rate_net"), b.tauxNet ? QJsonValue(nombre(*b.tauxNet, 6)) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("value_without_jackpot"), nombre(b.sansJackpot, 4));
    o.insert(QStringLiteral("break_even_jackpot"), b.equilibre ? QJsonValue(*b.equilibre) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("estimate_net"), b.estimation);
}

QByteArray Sorties::csvRetro(const Retro::Resultat& resultat, const QString& devise, const FichierLangue& langue)
{
    // The headings come from one translated string split on '|', cut to the number of keys.
    const QStringList titres = langue.TexteLangue(Sections::Historique, QStringLiteral("RetroColonnes")).split(QLatin1Char('|'));
    const QStringList cles { QStringLiteral("tier"), QStringLiteral("count"), QStringLiteral("expected_count"), QStringLiteral("won"),
        QStringLiteral("first_hit") };
    const QString code = Catalogue::codeLangue(langue);
    QList<QStringList> rangs;
    for (const Retro::Palier& p : resultat.paliers) {
        // The order of the screen's columns: tier, count, expected, won, first draw.
        rangs << QStringList { champCsv(p.nom.pour(code)), QString::number(qulonglong(p.compte)),
            nombreCsv(double(p.attendu.numerateur()) / double(p.attendu.denominateur())), montantCsv(p.gagne, devise),
            p.premier.isValid() ? p.premier.toString(Qt::ISODate) : QString() };
    }
    return tableCsv(titres.mid(0, cles.size()), cles, rangs);
}
