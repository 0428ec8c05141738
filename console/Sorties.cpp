/*
 * Turns a format's odds, prizes and an optional simulated run into the console's output, as
 * aligned text or as a JSON object. Figures computes the odds table and expected value once, from
 * the format and the settings. texte and json then read those figures, and add count, winnings and
 * first-hit fields only when a Partie is given. texteListe and jsonListe describe the catalogue.
 * Text tables go through colonnes, which sizes each column to its widest cell, and amounts go
 * through argent, which rounds exact fractions.
 */
#include "console/Sorties.h"

#include "base/Sections.h"
#include "files/Profil.h"
#include "game/Argent.h"
#include "game/Exact.h"
#include "game/FichierFormat.h"

#include <QJsonArray>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

using Exact::Fraction;

// Console texts are looked up by key in the language file's Console section.
QString mot(const FichierLangue& langue, const char* cle)
{
    return langue.TexteLangue(Sections::Console, QString::fromLatin1(cle));
}

// A table in columns apart by two blanks; the columns of `aDroite` are
// aligned on their right, as figures are.
QString colonnes(const QList<QStringList>& lignes, const QList<bool>& aDroite)
{
    // Rows may differ in length, and a column's width is the longest cell among the rows that have
    // that column.
    QList<qsizetype> largeurs;
    for (const QStringList& l : lignes) {
        for (qsizetype c = 0; c < l.size(); ++c) {
            if (largeurs.size() <= c)
                largeurs.append(0);
            largeurs[c] = std::max(largeurs[c], l[c].size());
        }
    }
    QString texte;
    for (const QStringList& l : lignes) {
        QString ligne;
        for (qsizetype c = 0; c < l.size(); ++c) {
            if (c > 0)
                ligne += QStringLiteral("  ");
            // Where aDroite is shorter than a row, the remaining cells are left-aligned, so an
            // empty list aligns everything left. Rows {"a","12"} and {"bcd","3"} with {false,true}
            // give "a    12" and "bcd   3".
            ligne += aDroite.value(c) ? l[c].rightJustified(largeurs[c]) : l[c].leftJustified(largeurs[c]);
        }
        // Padding a left-aligned last column would leave trailing blanks, so they are cut; a row
        // of blanks only becomes an empty line.
        texte += ligne.trimmed().isEmpty() ? QString() : QString(ligne).remove(QRegularExpression(QStringLiteral("\\s+$")));
        texte += QLatin1Char('\n');
    }
    return texte;
}

QString argent(qint64 mineures, const Format& format, const QLocale& locale)
{
    return Argent::afficher({ mineures, format.devise }, locale);
}

// An exact amount in minor units, to the nearest minor unit.
QString argent(const Fraction& mineures, const Format& format, const QLocale& locale)
{
    return argent(qint64(mineures.arrondi()), format, locale);
}

QString unSur(const Fraction& p, const FichierLangue& langue, const QLocale& locale)
{
    // A zero probability shows as "-", since a one-in figure for it would need dividing by zero.
    if (p.estNulle())
        return QStringLiteral("-");
    return langue.TexteLangue(Sections::Formats, QStringLiteral("UnSur")).arg(Exact::unSur(p, locale));
}

QString pourcent(const Fraction& f, const QLocale& locale)
{
    // For example, 1/2 becomes 50 and is written with one decimal and a trailing " %".
    return Exact::decimal(f * Fraction(100), 1, locale) + QStringLiteral(" %");
}

QString marque(bool estimation)
{
    // Marks an estimated figure; texte adds the estimate footnote once if any mark was set.
    return estimation ? QStringLiteral(" *") : QString();
}

// A plain decimal for JSON: exact to `decimales` places, then a double.
double nombre(const Fraction& f, int decimales)
{
    return Exact::decimal(f, decimales, QLocale::c()).toDouble();
}

QJsonValue jsonUnSur(const Fraction& p)
{
    // A zero probability goes out as JSON null, the counterpart of the "-" in text.
    if (p.estNulle())
        return QJsonValue::Null;
    return Exact::unSur(p, QLocale::c()).toDouble();
}

} // namespace

// esperance reads the members table and reglages, not reglages_, which has been moved from by
// then. This relies on those members being declared before esperance.
Sorties::Figures::Figures(const Format& format_, QString code_, Cotes::Reglages reglages_)
    : format(format_)
    , code(std::move(code_))
    , reglages(std::move(reglages_))
    , table(Cotes::calculer(format_))
    , esperance(Cotes::esperance(format_, table, reglages))
{
}

bool Sorties::estimationPalier(const Format& format, int palier)
{
    const Lot& lot = format.paliers[palier].lot;
    const bool multiplie = lot.type == Lot::Type::Fixe && lot.multiplie;
    // A tier is flagged when its lot is marked as estimated, when the lot is a cagnotte or
    // jackpot, or when a fixed lot is multiplied by a multiplier that is itself an estimate.
    return lot.estimation || lot.type == Lot::Type::Cagnotte || lot.type == Lot::Type::Jackpot
        || (multiplie && format.multiplicateur && format.multiplicateur->estimation);
}

double Sorties::annees(std::uint64_t tirages, int parSemaine)
{
    // Years assume 52 weeks: 1040 draws at 2 a week give 10.0. A non-positive rate gives 0 rather
    // than a division by zero.
    return parSemaine > 0 ? double(tirages) / (52.0 * parSemaine) : 0;
}

QString Sorties::texteListe(const Catalogue& catalogue, const QString& code, const FichierLangue& langue)
{
    QList<QStringList> lignes
        = { { mot(langue, "Identifiant"), mot(langue, "Nom"), mot(langue, "AsOf"), mot(langue, "Fichier") } };
    for (const Format& f : catalogue.formats())
        lignes.append({ f.id, Catalogue::nom(f, code), f.aPartirDe.toString(Qt::ISODate), f.fichier });
    return colonnes(lignes, {});
}

QJsonObject Sorties::jsonListe(const Catalogue& catalogue, const QString& code, const FichierLangue& langue)
{
    QJsonArray formats;
    for (const Format& f : catalogue.formats()) {
        formats.append(QJsonObject { { QStringLiteral("id"), f.id }, { QStringLiteral("name"), Catalogue::nom(f, code) },
            { QStringLiteral("as_of"), f.aPartirDe.toString(Qt::ISODate) }, { QStringLiteral("file"), f.fichier },
            { QStringLiteral("builtin"), catalogue.integre(f) } });
    }
    QJsonArray refus;
    // Files the catalogue refused are listed beside the formats it read, each with the refusal's
    // field and its localized message.
    for (const FichierFormat::Refus& r : catalogue.refus()) {
        refus.append(QJsonObject { { QStringLiteral("file"), r.fichier() }, { QStringLiteral("field"), r.champ() },
            { QStringLiteral("message"), FichierFormat::message(r, langue) } });
    }
    return { { QStringLiteral("formats"), formats }, { QStringLiteral("refused"), refus } };
}

QString Sorties::texte(const Figures& figures, const Partie* partie, const FichierLangue& langue, const QLocale& locale)
{
    const Format& f = figures.format;
    const bool argentEnJeu = f.avecArgent();
    bool estimations = false;
    QString texte = mot(langue, "TitreFormat").arg(Catalogue::nom(f, figures.code), f.id,
                        locale.toString(f.aPartirDe, QLocale::ShortFormat)) + QLatin1Char('\n');
    if (argentEnJeu) {
        // The price is flagged when any of the format's estimations names the field "price".
        const bool prixEstime = std::any_of(f.estimations.begin(), f.estimations.end(),
            [](const Estimation& e) { return e.champ == QLatin1String("price"); });
        estimations = estimations || prixEstime;
        texte += mot(langue, "Prix").arg(argent(f.prix, f, locale) + marque(prixEstime)).arg(f.lignesParPartie) + QLatin1Char('\n');
    }
    if (!f.sources.isEmpty())
        texte += mot(langue, "Sources").arg(f.sources.join(QStringLiteral(", "))) + QLatin1Char('\n');
    texte += QLatin1Char('\n');

    // entete and aDroite grow together so that each column keeps its alignment. The run columns
    // come only with a Partie, and the money columns only when the format has money.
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
    // This is the lines played over the whole run; the max with 1 below keeps the observed odds
    // defined when nothing was played.
    const auto jouees = [partie] { return partie->resultat.tirages * partie->resultat.lignes; };
    const auto colonnesPartie = [&](QStringList& ligne, std::size_t t, std::optional<qint64> gagne) {
        const std::uint64_t n = partie->resultat.comptes[t];
        ligne << locale.toString(qulonglong(n)) << unSur(Fraction(n, std::max<std::uint64_t>(jouees(), 1)), langue, locale);
        if (gagne)
            ligne << argent(*gagne, f, locale);
        const std::uint64_t premier = partie->resultat.premiers[t];
        // A first hit of 0 means the tier was never won; any other value is shown as a draw number
        // with its equivalent in years.
        ligne << (premier == 0 ? mot(langue, "Jamais")
                               : mot(langue, "AuTirage").arg(locale.toString(qulonglong(premier)),
                                   locale.toString(annees(premier, partie->parSemaine), 'f', 1)));
    };
    for (qsizetype i = 0; i < f.paliers.size(); ++i) {
        // Row i indexes table.paliers and the run's arrays by the same position, so all of them
        // follow the order of f.paliers.
        QStringList ligne = { f.paliers[i].nom.pour(figures.code), unSur(figures.table.paliers[i], langue, locale) };
        if (argentEnJeu) {
            const bool estime = estimationPalier(f, int(i));
            estimations = estimations || estime;
            ligne << (Cotes::paie(f.paliers[i].lot)
                    ? argent(Cotes::valeur(f, int(i), figures.reglages), f, locale) + marque(estime)
                    : QString());
        }
        if (partie)
            colonnesPartie(ligne, std::size_t(i), argentEnJeu ? std::optional(partie->resultat.gains[std::size_t(i)]) : std::nullopt);
        lignes.append(ligne);
    }
    // The no-prize row appears only when its probability is not zero. Its counts sit one index
    // past the last tier, and it shows no prize and 0 won.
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
        bilan.append({ mot(langue, "Esperance"), argent(e.valeur, f, locale) + marque(e.estimation) });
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
            // The observed return rate divides by the amount spent, so a run with no spending
            // leaves that line out.
            if (r.depense > 0)
                bilan.append({ mot(langue, "TauxObserve"), pourcent(Fraction(Exact::Entier(r.gagne), Exact::Entier(r.depense)), locale) });
        }
    }
    if (!bilan.isEmpty())
        texte += colonnes(bilan, { false, true });
    if (estimations)
        texte += QLatin1Char('\n') + mot(langue, "Estimation") + QLatin1Char('\n');
    return texte;
}

QJsonObject Sorties::json(const Figures& figures, const Partie* partie)
{
    const Format& f = figures.format;
    QJsonArray paliers;
    QJsonObject premiers;
    for (qsizetype i = 0; i < f.paliers.size(); ++i) {
        const std::size_t t = std::size_t(i);
        const Fraction& p = figures.table.paliers[i];
        // A lot that does not pay gets a prize of 0, and estimate is false whenever the format has
        // no money.
        QJsonObject palier { { QStringLiteral("name"), f.paliers[i].nom.pour(figures.code) },
            { QStringLiteral("probability"), p.texte() }, { QStringLiteral("one_in"), jsonUnSur(p) },
            { QStringLiteral("prize"), Cotes::paie(f.paliers[i].lot)
                    ? QJsonValue(qint64(Cotes::valeur(f, int(i), figures.reglages).arrondi()))
                    : QJsonValue(0) },
            { QStringLiteral("estimate"), f.avecArgent() && estimationPalier(f, int(i)) } };
        if (partie) {
            palier.insert(QStringLiteral("count"), qint64(partie->resultat.comptes[t]));
            palier.insert(QStringLiteral("won"), partie->resultat.gains[t]);
            const std::uint64_t premier = partie->resultat.premiers[t];
            // first_hit is keyed by tier name, so two tiers with the same name share one key and
            // the later value stays; a tier never won maps to null.
            premiers.insert(palier.value(QStringLiteral("name")).toString(),
                premier == 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(qint64(premier)));
        }
        paliers.append(palier);
    }
    QJsonObject aucun { { QStringLiteral("probability"), figures.table.aucun.texte() } };
    if (partie)
        aucun.insert(QStringLiteral("count"), qint64(partie->resultat.comptes.back()));

    const Cotes::Esperance& e = figures.esperance;
    // The expected value is given to 2 places and the return rate to 6 places; currency and
    // return_rate are null when they do not apply.
    QJsonObject o { { QStringLiteral("format"), f.id },
        { QStringLiteral("currency"), f.avecArgent() ? QJsonValue(f.devise) : QJsonValue(QJsonValue::Null) },
        { QStringLiteral("tiers"), paliers }, { QStringLiteral("no_tier"), aucun },
        { QStringLiteral("any_prize"), figures.table.gain.texte() },
        { QStringLiteral("expected_value"), nombre(e.valeur, 2) },
        { QStringLiteral("return_rate"), e.taux ? QJsonValue(nombre(*e.taux, 6)) : QJsonValue(QJsonValue::Null) },
        { QStringLiteral("estimate"), e.estimation } };
    if (partie) {
        const Moteur::Resultat& r = partie->resultat;
        o.insert(QStringLiteral("draws"), qint64(r.tirages));
        o.insert(QStringLiteral("lines"), qint64(r.lignes));
        // Beyond 2^53 a JSON number loses digits: the seed goes as a text
        // when it would.
        o.insert(QStringLiteral("seed"), partie->graine < (std::uint64_t(1) << 53) ? QJsonValue(qint64(partie->graine))
                                                                                    : QJsonValue(QString::number(partie->graine)));
        o.insert(QStringLiteral("spent"), r.depense);
        o.insert(QStringLiteral("won"), r.gagne);
        // net is negative whenever the run spent more than it won.
        o.insert(QStringLiteral("net"), r.gagne - r.depense);
        o.insert(QStringLiteral("first_hit"), premiers);
    }
    return o;
}
