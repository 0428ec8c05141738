/*
 * Turns the results of real-draw analyses into two forms: text for a reader and one JSON object
 * for a program. The back-test, randomness and strategy results each have one function per form.
 * The text forms build each line from a template in the language file's history section, filled
 * with QString::arg, and take numbers, dates and money from the locale. The JSON forms use fixed
 * English keys, ISO dates, money as raw minor-unit integers and null for an unknown date or price.
 * Skipped rows appear in both forms: as localized sentences in text, and as fixed codes in JSON.
 */
#include "historique/Sorties.h"

#include "base/Sections.h"
#include "files/Profil.h"
#include "lottery/Argent.h"
#include "lottery/Nombres.h"

#include <QJsonArray>

#include <cmath>
#include <iterator>

namespace {

// The key must be Latin-1. It is looked up only in the history section, so every template used
// below lives there.
QString mot(const FichierLangue& langue, const char* cle)
{
    return langue.TexteLangue(Sections::Historique, QString::fromLatin1(cle));
}

QString date(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

// An invalid date, such as a tier never met, becomes JSON null rather than an empty string.
QJsonValue jsonDate(const QDate& d)
{
    return d.isValid() ? QJsonValue(date(d)) : QJsonValue(QJsonValue::Null);
}

// `m` is in minor units of `devise`. For example, 250 in EUR (two decimals) is two units and fifty
// cents, placed with the symbol as the locale places it.
QString argent(qint64 m, const QString& devise, const QLocale& locale)
{
    return Argent::afficher({ m, devise }, locale);
}

QString decimal(double x, int decimales, const QLocale& locale)
{
    return locale.toString(x, 'f', decimales);
}

// A probability as a reader reads it: small ones in scientific notation.
QString probabilite(double p, const QLocale& locale)
{
    // For example, 0.00042 is written in scientific form with one decimal of mantissa, and 0.0123
    // as 0.012.
    return p < 0.001 ? locale.toString(p, 'e', 1) : locale.toString(p, 'f', 3);
}

QString rang(const Retro::Rang& r, const FichierLangue& langue, const QLocale& locale)
{
    // The template takes the player count, the rank and the ties as %1, %2 and %3. Its wording
    // depends on whether the rank is by money or by lines that met a tier.
    return mot(langue, r.parArgent ? "Rang" : "RangLignes")
        .arg(locale.toString(r.joueurs), locale.toString(r.rang), locale.toString(r.egaux));
}

QJsonValue jsonRang(const Retro::Rang& r)
{
    // Only the rank itself is exported, not the player count or the ties.
    return r.rang;
}

// A skipped row's reason for a program: a fixed code, then what it names
// ("out_of_range: 51, Numbers").
QString raison(const Historique::Ecart& e)
{
    // Each code is indexed by the numeric value of Historique::Raison, so this order must follow
    // the enum's order. The assert checks only the count.
    static const char* const Codes[] = { "date", "not_a_number", "too_few", "too_many", "out_of_range", "repeated",
        "before_known_rules", "rules_unknown", "duplicate" };
    static_assert(std::size(Codes) == std::size_t(Historique::Raison::Doublon) + 1);
    const QString code = QLatin1String(Codes[int(e.raison)]);
    return e.arguments.isEmpty() ? code : code + QStringLiteral(": ") + e.arguments.join(QStringLiteral(", "));
}

} // namespace

// The localized reason gets one arg call per argument, and each call fills the lowest-numbered
// placeholder still open. The result is then set into the "Ligne" template after the row number.
QString SortiesHistoire::ecart(const Historique::Ecart& e, const FichierLangue& langue)
{
    QString raison = langue.TexteLangue(Sections::Historique, Historique::cle(e.raison));
    for (const QString& a : e.arguments)
        raison = raison.arg(a);
    return mot(langue, "Ligne").arg(QString::number(e.ligne), raison);
}

QString SortiesHistoire::texteRetro(const Retro& r, const FichierLangue& langue, const QLocale& locale)
{
    const ::Retro::Resultat& x = r.resultat;
    QString t = mot(langue, "RetroTitre")
                    .arg(locale.toString(x.tirages), Nombres::date(x.du, locale), Nombres::date(x.au, locale), locale.toString(x.lignes))
        + QLatin1Char('\n');
    for (const ::Retro::EpoqueJouee& e : x.epoques) {
        // An unknown price shows a word instead of an amount. Unknown prizes add a second word
        // after it.
        QString prix = e.prixConnu ? argent(e.prix, r.devise, locale) : mot(langue, "PrixInconnu");
        if (!e.lotsConnus)
            prix += QStringLiteral(", ") + mot(langue, "LotsInconnus");
        t += QStringLiteral("  ")
            + mot(langue, "RetroEpoque").arg(Nombres::date(e.du, locale), Nombres::date(e.au, locale), locale.toString(e.tirages), prix)
            + QLatin1Char('\n');
    }
    t += QLatin1Char('\n');

    // The column headers are one language entry split on '|'. Their count fixes the number of
    // columns, and any cell beyond that count in a row is dropped.
    const QStringList entetes = mot(langue, "RetroColonnes").split(QLatin1Char('|'));
    QList<QStringList> lignes;
    lignes.append(entetes);
    bool estime = false;
    for (const ::Retro::Palier& p : x.paliers) {
        estime = estime || p.estime;
        // The expected count is the exact fraction shown with two decimals, so 1/3 reads 0.33. A
        // payout that includes an estimate is marked " *", and the note printed further down
        // explains the mark once.
        lignes.append({ p.nom.pour(r.code), locale.toString(qulonglong(p.compte)),
            decimal(double(p.attendu.numerateur()) / double(p.attendu.denominateur()), 2, locale),
            argent(p.gagne, r.devise, locale) + (p.estime ? QStringLiteral(" *") : QString()),
            p.premier.isValid() ? Nombres::date(p.premier, locale) : mot(langue, "Jamais") });
    }
    // Each column is as wide as its longest cell, the header included. The first column is
    // left-aligned; the others are right-aligned behind two spaces.
    QList<qsizetype> largeurs(entetes.size(), 0);
    for (const QStringList& l : lignes) {
        for (qsizetype i = 0; i < l.size() && i < largeurs.size(); ++i)
            largeurs[i] = std::max(largeurs[i], l[i].size());
    }
    for (const QStringList& l : lignes) {
        QString ligne;
        for (qsizetype i = 0; i < l.size() && i < largeurs.size(); ++i)
            ligne += (i == 0 ? l[i].leftJustified(largeurs[i]) : QStringLiteral("  ") + l[i].rightJustified(largeurs[i]));
        t += ligne + QLatin1Char('\n');
    }
    t += QLatin1Char('\n');
    // The net amount is won minus spent and may be negative. Argent::afficher then puts the
    // locale's minus sign before it.
    t += mot(langue, "RetroArgent")
             .arg(argent(x.depense, r.devise, locale), argent(x.gagne, r.devise, locale),
                 argent(x.gagne - x.depense, r.devise, locale))
        + QLatin1Char('\n');
    // This line appears only when some draw paid.
    if (x.meilleur.isValid())
        t += mot(langue, "RetroMeilleur").arg(Nombres::date(x.meilleur, locale), argent(x.meilleurGain, r.devise, locale))
            + QLatin1Char('\n');
    t += mot(langue, "RetroAttente").arg(locale.toString(x.plusLongueAttente)) + QLatin1Char('\n');
    t += rang(x.rang, langue, locale) + QLatin1Char('\n');
    // The estimate note is printed only when at least one tier was marked with " *".
    if (estime)
        t += mot(langue, "RetroEstime") + QLatin1Char('\n');
    if (x.argentPartiel)
        t += mot(langue, "RetroPartiel") + QLatin1Char('\n');
    // The skipped rows follow under a count, so a reader can see why the draw total may be lower
    // than the file's rows.
    if (!r.histoire.ecarts.isEmpty()) {
        t += mot(langue, "Ecartes").arg(locale.toString(r.histoire.ecarts.size())) + QLatin1Char('\n');
        for (const Historique::Ecart& e : r.histoire.ecarts)
            t += QStringLiteral("  ") + ecart(e, langue) + QLatin1Char('\n');
    }
    return t;
}

QJsonObject SortiesHistoire::jsonRetro(const Retro& r)
{
    const ::Retro::Resultat& x = r.resultat;
    QJsonArray paliers;
    for (const ::Retro::Palier& p : x.paliers) {
        // QJsonValue takes a qint64, so the unsigned count is cast to one. The expected count goes
        // out as a plain double.
        paliers.append(QJsonObject { { QStringLiteral("id"), p.id }, { QStringLiteral("name"), p.nom.pour(r.code) },
            { QStringLiteral("count"), qint64(p.compte) }, { QStringLiteral("won"), p.gagne },
            { QStringLiteral("first_hit"), jsonDate(p.premier) },
            { QStringLiteral("expected_count"), double(p.attendu.numerateur()) / double(p.attendu.denominateur()) } });
    }
    QJsonArray epoques;
    for (const ::Retro::EpoqueJouee& e : x.epoques) {
        epoques.append(QJsonObject { { QStringLiteral("from"), date(e.du) }, { QStringLiteral("to"), date(e.au) },
            { QStringLiteral("draws"), e.tirages },
            { QStringLiteral("price"), e.prixConnu ? QJsonValue(e.prix) : QJsonValue(QJsonValue::Null) } });
    }
    QJsonArray ecartes;
    for (const Historique::Ecart& e : r.histoire.ecarts) {
        // The reason is a fixed code, not the language file's sentence, so the JSON is the same in
        // every language.
        ecartes.append(QJsonObject { { QStringLiteral("line"), e.ligne },
            { QStringLiteral("reason"), raison(e) } });
    }
    return QJsonObject { { QStringLiteral("draws"), x.tirages }, { QStringLiteral("from"), date(x.du) },
        { QStringLiteral("to"), date(x.au) }, { QStringLiteral("lines"), x.lignes }, { QStringLiteral("spent"), x.depense },
        { QStringLiteral("won"), x.gagne }, { QStringLiteral("net"), x.gagne - x.depense },
        { QStringLiteral("tiers"), paliers }, { QStringLiteral("eras"), epoques }, { QStringLiteral("skipped"), ecartes },
        { QStringLiteral("rank_among_random"), jsonRang(x.rang) } };
}

// Each era lists its drums. Each drum gets three lines: the frequency test, the band of expected
// counts with its largest deviation, and the longest gap. The era's patterns follow, then one
// verdict and a note of limits for the whole history.
QString SortiesHistoire::texteHasard(const Hasard::Resultat& r, const FichierLangue& langue, const QLocale& locale)
{
    QString t = mot(langue, "HasardTitre").arg(locale.toString(r.tirages)) + QLatin1Char('\n');
    for (const Hasard::Epoque& e : r.epoques) {
        t += QLatin1Char('\n')
            + mot(langue, "HasardEpoque").arg(Nombres::date(e.du, locale), Nombres::date(e.au, locale), locale.toString(e.tirages))
            + QLatin1Char('\n');
        for (const Hasard::Tambour& d : e.tambours) {
            t += QStringLiteral("  ")
                + mot(langue, "HasardTambour").arg(d.nom, locale.toString(d.tires), locale.toString(d.taille)) + QLatin1Char('\n');
            t += QStringLiteral("    ")
                + mot(langue, "HasardFrequence")
                      .arg(decimal(d.chi2, 2, locale), decimal(d.chi2Corrige, 2, locale), locale.toString(d.ddl),
                          probabilite(d.p, locale))
                + QLatin1Char('\n');
            // The band is the expected count plus or minus three standard deviations: an expected
            // 100 with a deviation of 8 gives 76.0 to 124.0. The count shown is the drawn count of
            // the number with the largest |z|.
            t += QStringLiteral("    ")
                + mot(langue, "HasardBande")
                      .arg(decimal(d.attendu, 1, locale), decimal(d.attendu - 3 * d.ecartType, 1, locale),
                          decimal(d.attendu + 3 * d.ecartType, 1, locale), locale.toString(d.nombreZMax),
                          locale.toString(d.comptes[std::size_t(d.nombreZMax)]), decimal(d.zMax, 2, locale),
                          probabilite(d.pSimultane, locale))
                + QLatin1Char('\n');
            // The third figure is the drum's size divided by the numbers drawn from it each draw.
            // With 49 and 6 it reads 8.17, the inverse of one number's chance per draw.
            t += QStringLiteral("    ")
                + mot(langue, "HasardEcart")
                      .arg(locale.toString(d.nombrePlusLongEcart), locale.toString(d.plusLongEcart),
                          decimal(double(d.taille) / d.tires, 2, locale), probabilite(d.pEcart, locale))
                + QLatin1Char('\n');
        }
        t += QStringLiteral("  ")
            + mot(langue, "HasardMotifs")
                  .arg(locale.toString(e.consecutifs), decimal(e.consecutifsAttendus, 1, locale), locale.toString(e.repetes),
                      decimal(e.repetesAttendus, 1, locale))
            + QLatin1Char('\n');
    }
    // The verdict's wording follows r.hasard, and the smallest p over all tests is shown with the
    // test count. The limits note is always added.
    t += QLatin1Char('\n') + mot(langue, r.hasard ? "VerdictHasard" : "VerdictPasHasard").arg(locale.toString(r.tests), probabilite(r.pMin, locale))
        + QLatin1Char('\n') + mot(langue, "HasardLimites") + QLatin1Char('\n');
    return t;
}

QJsonObject SortiesHistoire::jsonHasard(const Hasard::Resultat& r)
{
    QJsonArray epoques;
    for (const Hasard::Epoque& e : r.epoques) {
        QJsonArray tambours;
        for (const Hasard::Tambour& d : e.tambours) {
            tambours.append(QJsonObject { { QStringLiteral("name"), d.nom }, { QStringLiteral("size"), d.taille },
                { QStringLiteral("drawn"), d.tires }, { QStringLiteral("chi2"), d.chi2 },
                { QStringLiteral("corrected_chi2"), d.chi2Corrige }, { QStringLiteral("df"), d.ddl },
                { QStringLiteral("p_value"), d.p }, { QStringLiteral("max_abs_z"), d.zMax },
                { QStringLiteral("max_abs_z_number"), d.nombreZMax }, { QStringLiteral("simultaneous_p"), d.pSimultane } });
        }
        // Per drum, the JSON carries the frequency and z figures; the band, gap and pattern
        // figures appear only in the text.
        epoques.append(QJsonObject { { QStringLiteral("from"), date(e.du) }, { QStringLiteral("to"), date(e.au) },
            { QStringLiteral("draws"), e.tirages }, { QStringLiteral("drums"), tambours } });
    }
    return QJsonObject { { QStringLiteral("draws"), r.tirages }, { QStringLiteral("eras"), epoques },
        { QStringLiteral("verdict"), r.hasard ? QStringLiteral("consistent_with_chance") : QStringLiteral("not_consistent_with_chance") } };
}

QString SortiesHistoire::texteStrategie(const Strategie& s, const FichierLangue& langue, const QLocale& locale)
{
    const ::Retro::ResultatStrategie& r = s.resultat;
    QString t = mot(langue, s.strategie.chaud ? "StrategieChaud" : "StrategieFroid")
                    .arg(locale.toString(s.strategie.fenetre), locale.toString(r.tirages))
        + QLatin1Char('\n');
    t += mot(langue, "StrategieGain").arg(argent(r.gagne, s.devise, locale), locale.toString(qulonglong(r.gagnantes)))
        + QLatin1Char('\n');
    t += rang(r.rang, langue, locale) + QLatin1Char('\n');
    // The comparison is strict: p = 0.03 gives "StrategieMieux", while p = 0.05 gives
    // "StrategieHasard".
    t += mot(langue, r.p < 0.05 ? "StrategieMieux" : "StrategieHasard").arg(probabilite(r.p, locale)) + QLatin1Char('\n');
    return t;
}

QJsonObject SortiesHistoire::jsonStrategie(const Strategie& s)
{
    const ::Retro::ResultatStrategie& r = s.resultat;
    // The strategy's name is a fixed English word chosen by the chaud flag, whatever the language.
    return QJsonObject { { QStringLiteral("name"), s.strategie.chaud ? QStringLiteral("hot") : QStringLiteral("cold") },
        { QStringLiteral("window"), s.strategie.fenetre }, { QStringLiteral("draws"), r.tirages },
        { QStringLiteral("won"), r.gagne }, { QStringLiteral("rank_among_random"), jsonRang(r.rang) },
        { QStringLiteral("p_value"), r.p } };
}
