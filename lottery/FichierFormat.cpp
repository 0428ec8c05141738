/*
 * Reads and checks a format's JSON file into a Format, turning each problem into a Refus that
 * names the file, the path of the offending value and a Probleme key. charger lets only an
 * existing ordinary file through, reading at most one byte past the size limit, and lire parses
 * the bytes. lireRacine walks the root through Noeud, a JSON value paired with its path. It reads
 * fields in an order where later checks need earlier ones: the currency before prices, the drums,
 * multiplier and fund before the tiers, and the tiers before the jackpot. It then runs Cotes on
 * the result, so a file whose law cannot be computed, or with a tier never reached, is refused at
 * load.
 */
#include "lottery/FichierFormat.h"

#include "base/Sections.h"
#include "files/Profil.h"
#include "lottery/Argent.h"
#include "lottery/Cotes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

using FichierFormat::Probleme;
using FichierFormat::Refus;
using Exact::Entier;
using Exact::Fraction;

// Limits on a file's texts and lists; going past one raises TropLong or TailleListe.
constexpr int NomMax = 100;
constexpr int NoteMax = 4000;
constexpr int SourceMax = 500;
constexpr int SourcesMax = 16;
constexpr int FacteursMax = 16;
constexpr int EstimationsMax = 32;
constexpr int ImpotsMax = 64;
constexpr int VentesMax = 32;
constexpr qint64 LignesVenduesMax = 1'000'000'000'000;

// The only keys a root may hold: objet refuses any other, and an estimate's field must be one of
// them.
const QStringList ClesFormat = { "id", "name", "as_of", "sources", "currency", "price", "lines_per_play",
    "draw_days", "main", "bonus", "second", "digit", "multiplier", "addon", "jackpot", "prize_fund", "tiers",
    "estimates", "notes", "rounds", "jackpot_cap", "superseded_on", "cash", "tax", "sales",
    // The rules of earlier dates, read by historique/Epoques.
    "eras" };
// Index k maps to Qt::DayOfWeek(k + 1), so the list must start with Monday.
const QStringList Jours = { "mon", "tue", "wed", "thu", "fri", "sat", "sun" };

// A value of the file and where it lies, for the refusals.
class Noeud;
// Declared ahead so that pourcentage can call it. It is defined after Noeud because it needs
// Noeud's members.
void requisNombre(const Noeud& n);

// Pairs a JSON value with its path and file name so that any check can throw a Refus that points
// at it. Reaching a child never fails: a missing key or index, or a value of the wrong kind, gives
// an undefined value whose present() is false, and each reader decides whether that is an error.
class Noeud {
public:
    Noeud(QJsonValue valeur, QString chemin, const QString& fichier)
        : m_valeur(std::move(valeur)), m_chemin(std::move(chemin)), m_fichier(fichier)
    {
    }

    bool present() const { return !m_valeur.isUndefined(); }

    [[noreturn]] void refuser(Probleme probleme, const QStringList& arguments = {}) const
    {
        throw Refus(m_fichier, m_chemin, probleme, arguments);
    }

    // A key of a value that is not an object reads as absent, since toObject gives an empty
    // object.
    Noeud operator[](const char* cle) const
    {
        const QString nom = QLatin1String(cle);
        return Noeud(m_valeur.toObject().value(nom), enfant(nom), m_fichier);
    }
    Noeud operator[](qsizetype i) const
    {
        // The path of index 2 under "tiers" is "tiers[2]".
        return Noeud(m_valeur.toArray().at(i), QStringLiteral("%1[%2]").arg(m_chemin).arg(i), m_fichier);
    }

    Noeud requis() const
    {
        if (!present())
            refuser(Probleme::Manque);
        return *this;
    }

    // An object whose keys are all among `cles`.
    void objet(const QStringList& cles) const
    {
        if (!m_valeur.isObject())
            refuser(Probleme::PasObjet);
        const QJsonObject o = m_valeur.toObject();
        // The first unknown key is refused with its own path, not the object's.
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!cles.contains(it.key()))
                Noeud(it.value(), enfant(it.key()), m_fichier).refuser(Probleme::Inconnu);
        }
    }

    qsizetype liste(qsizetype min, qsizetype max) const
    {
        if (!m_valeur.isArray())
            refuser(Probleme::PasListe);
        const qsizetype n = m_valeur.toArray().size();
        // Both bounds are inclusive.
        if (n < min || n > max)
            refuser(Probleme::TailleListe, { QString::number(min), QString::number(max) });
        return n;
    }

    qint64 entier(qint64 min, qint64 max) const
    {
        requis();
        // JSON numbers arrive as doubles: 3.0 is taken as the integer 3, while 3.5, a string or a
        // boolean is refused as PasEntier.
        const double d = m_valeur.toDouble();
        if (!m_valeur.isDouble() || !std::isfinite(d) || d != std::trunc(d))
            refuser(Probleme::PasEntier);
        // Every bound lies within a double's exact integers.
        if (d < double(min) || d > double(max))
            refuser(Probleme::Bornes, { QString::number(min), QString::number(max) });
        return qint64(d);
    }
    qint64 entier(qint64 min, qint64 max, qint64 absent) const { return present() ? entier(min, max) : absent; }

    const QJsonValue& valeur() const { return m_valeur; }

    // A percentage above 0 (or zero too) and at most 100, with at most four
    // decimals, as the exact fraction of one it writes.
    Fraction pourcentage(bool zero = false) const
    {
        requisNombre(*this);
        const double d = m_valeur.toDouble();
        // zero admits 0 for tax rates; a share or a fund must be above 0.
        if (d < 0 || (d == 0 && !zero) || d > 100)
            refuser(Probleme::Bornes, { QStringLiteral("0"), QStringLiteral("100") });
        return pourcentageDe(d);
    }
    // `d` percent as an exact fraction of one, four decimals at most.
    Fraction pourcentageDe(double d) const
    {
        // Example: 12.5 becomes 125000 ten-thousandths, and 125000/1000000 reduces to 1/8.
        // 12.34567 leaves 0.7 ten-thousandths and is refused; the 1e-6 margin absorbs only the
        // double's own error.
        const double dixMilliemes = std::round(d * 10000);
        if (std::abs(d * 10000 - dixMilliemes) > 1e-6)
            refuser(Probleme::Decimales, { QStringLiteral("4") });
        return Fraction(Entier(dixMilliemes), 1'000'000);
    }

    QDate date() const
    {
        const QString t = texte(NomMax);
        // Only ISO dates of the form "YYYY-MM-DD" are read; any other text is refused with an
        // excerpt.
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid())
            refuser(Probleme::Valeur, { Erreurs::extrait(t, 40) });
        return d;
    }

    QString adresse() const
    {
        const QString s = texte(SourceMax);
        if (!s.startsWith(QLatin1String("https://")) && !s.startsWith(QLatin1String("http://")))
            refuser(Probleme::Valeur, { Erreurs::extrait(s, 40) });
        return s;
    }

    QString texte(int max) const
    {
        requis();
        if (!m_valeur.isString())
            refuser(Probleme::PasTexte);
        const QString t = m_valeur.toString();
        // The length is counted in UTF-16 units.
        if (t.size() > max)
            refuser(Probleme::TropLong, { QString::number(max) });
        return t;
    }

    bool booleen(bool absent) const
    {
        if (!present())
            return absent;
        if (!m_valeur.isBool())
            refuser(Probleme::PasBooleen);
        return m_valeur.toBool();
    }

    Traduction traduction(int max) const
    {
        if (!present())
            return {};
        // Either language may be missing; an object with neither gives an empty Traduction.
        objet({ "fr", "en" });
        const Noeud fr = (*this)["fr"];
        const Noeud en = (*this)["en"];
        return { fr.present() ? fr.texte(max) : QString(), en.present() ? en.texte(max) : QString() };
    }

    // Counts of matches from 0 to `max`: one, or a list of them; any when absent.
    Comptes comptes(int max) const
    {
        // An absent condition matches any count.
        if (!present())
            return TousComptes;
        // A single number stands for one count.
        if (!m_valeur.isArray())
            return compte(int(entier(0, max)));
        // Counts form a set combined with |, so a count repeated in the list is refused as
        // Doublon.
        Comptes c = 0;
        const qsizetype n = liste(1, max + 1);
        for (qsizetype i = 0; i < n; ++i) {
            const Noeud e = (*this)[i];
            const int k = int(e.entier(0, max));
            if (c & compte(k))
                e.refuser(Probleme::Doublon, { QString::number(k) });
            c |= compte(k);
        }
        return c;
    }

private:
    // The path of a key: "a.b", or "a[\"b c\"]" for a key that is no plain
    // name (an empty one included), so that a path always shows where.
    QString enfant(const QString& cle) const
    {
        // A key such as "a b", or an empty key, gets the quoted bracket form, clipped by extrait
        // to 40 characters.
        static const QRegularExpression Nom(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (!Nom.match(cle).hasMatch())
            return m_chemin + QStringLiteral("[\"%1\"]").arg(Erreurs::extrait(cle, 40));
        return m_chemin.isEmpty() ? cle : m_chemin + QLatin1Char('.') + cle;
    }

    QJsonValue m_valeur;
    QString m_chemin;
    // A reference: the file name given to the root Noeud must outlive every Noeud made from it,
    // since children share it.
    const QString& m_fichier;
};

void requisNombre(const Noeud& n)
{
    n.requis();
    if (!n.valeur().isDouble() || !std::isfinite(n.valeur().toDouble()))
        n.refuser(Probleme::PasNombre);
}

Tambour lireTambour(const Noeud& n, int tailleMin)
{
    // name is the only optional key; size, drawn and picked are checked in that order.
    n.objet({ "size", "drawn", "picked", "name" });
    Tambour t;
    t.taille = int(n["size"].entier(tailleMin, FichierFormat::TailleTambourMax));
    t.tires = int(n["drawn"].entier(1, std::min(t.taille, FichierFormat::TiresMax)));
    // picked may differ from drawn; both are capped by the drum's size and TiresMax, and picked
    // defaults to drawn when absent.
    t.choisis = int(n["picked"].entier(1, std::min(t.taille, FichierFormat::TiresMax), t.tires));
    t.nom = n["name"].traduction(NomMax);
    return t;
}

QList<Facteur> lireCotes(const Noeud& n)
{
    const qsizetype nombre = n.requis().liste(1, FacteursMax);
    QList<Facteur> cotes;
    for (qsizetype i = 0; i < nombre; ++i) {
        const Noeud e = n[i];
        e.objet({ "factor", "weight" });
        // factor runs from 1 to 1000 and weight from 1 to 1,000,000.
        const Facteur f { int(e["factor"].entier(1, 1000)), int(e["weight"].entier(1, 1'000'000)) };
        // Two entries with one factor are refused, so each factor appears once in the odds.
        for (const Facteur& autre : cotes) {
            if (autre.facteur == f.facteur)
                e["factor"].refuser(Probleme::Doublon, { QString::number(f.facteur) });
        }
        cotes.append(f);
    }
    return cotes;
}

Multiplicateur lireMultiplicateur(const Noeud& n, bool option)
{
    // Only the add-on takes price and small_jackpot; in a multiplier they are refused as unknown
    // keys.
    QStringList cles = { "name", "odds", "estimate", "note" };
    if (option)
        cles += { "price", "small_jackpot" };
    n.objet(cles);
    Multiplicateur m;
    m.nom = n["name"].traduction(NomMax);
    m.cotes = lireCotes(n["odds"]);
    if (option) {
        // The add-on must cost at least one minor unit.
        m.prix = n["price"].entier(1, Argent::MontantMax);
        const Noeud petit = n["small_jackpot"];
        if (petit.present()) {
            petit.objet({ "max", "odds" });
            m.seuilJackpot = petit["max"].entier(0, Argent::MontantMax);
            m.cotesPetitJackpot = lireCotes(petit["odds"]);
        }
    }
    m.estimation = n["estimate"].booleen(false);
    m.note = n["note"].traduction(NoteMax);
    return m;
}

Lot lireLot(const Noeud& n, const Format& f)
{
    // The keys are checked twice: first against every prize key so that type can be read, then
    // against the keys that type allows.
    n.requis().objet({ "type", "amount", "share", "multiplied", "addon_amount", "estimate", "note" });
    static const QStringList Types = { "none", "fixed", "pool", "jackpot", "free_play", "refund" };
    static const Lot::Type ParType[] = { Lot::Type::Aucun, Lot::Type::Fixe, Lot::Type::Cagnotte, Lot::Type::Jackpot,
        Lot::Type::PartieGratuite, Lot::Type::Remboursement };
    const Noeud type = n["type"];
    // Types and ParType share one order, so the found index selects the enum value.
    const qsizetype t = Types.indexOf(type.texte(NomMax));
    if (t < 0)
        type.refuser(Probleme::Valeur, { Erreurs::extrait(type.texte(NomMax), 40) });
    Lot lot;
    lot.type = ParType[t];
    // Every prize that pays needs a currency.
    if (lot.type != Lot::Type::Aucun && !f.avecArgent())
        type.refuser(Probleme::SansDevise);
    // The keys each type takes.
    QStringList cles = { "type", "estimate", "note" };
    // For example, a refund given an amount is refused as Inconnu.
    if (lot.type == Lot::Type::Fixe)
        cles += { "amount", "multiplied", "addon_amount" };
    else if (lot.type == Lot::Type::Cagnotte)
        cles += { "amount", "share" };
    else if (lot.type == Lot::Type::Jackpot)
        cles += QStringLiteral("share");
    n.objet(cles);

    if (lot.type == Lot::Type::Fixe)
        lot.montant = n["amount"].entier(1, Argent::MontantMax);
    // A pool takes exactly one of amount, which may be 0, and share.
    if (lot.type == Lot::Type::Cagnotte) {
        if (n["amount"].present() && n["share"].present())
            n["share"].refuser(Probleme::Exclusifs, { QStringLiteral("amount"), QStringLiteral("share") });
        if (n["amount"].present())
            lot.montant = n["amount"].entier(0, Argent::MontantMax);
        else
            n["share"].requis();
    }
    // A share, for a pool or a jackpot, needs a prize fund to take its part of; repartir later
    // turns it into an amount.
    if (n["share"].present()) {
        if (f.fonds.estNulle())
            n["share"].refuser(Probleme::SansFonds);
        lot.part = n["share"].pourcentage();
    }
    lot.multiplie = n["multiplied"].booleen(false);
    // multiplied needs either a multiplier or an add-on in the format.
    if (lot.multiplie && !f.multiplicateur && !f.option)
        n["multiplied"].refuser(Probleme::SansMultiplicateur);
    // An add-on amount needs an add-on in the format and must be at least 1.
    if (n["addon_amount"].present()) {
        if (!f.option)
            n["addon_amount"].refuser(Probleme::SansOption);
        lot.montantOption = n["addon_amount"].entier(1, Argent::MontantMax);
    }
    lot.estimation = n["estimate"].booleen(false);
    lot.note = n["note"].traduction(NoteMax);
    return lot;
}

Palier lirePalier(const Noeud& n, const Format& f)
{
    // A condition only on the drums the format has.
    QStringList cles = { "id", "name", "main", "prize" };
    // Keys for a bonus, second-drum or digit condition are allowed only when the format has that
    // drum; otherwise they are unknown.
    if (f.bonus > 0)
        cles += QStringLiteral("bonus");
    if (f.second)
        cles += QStringLiteral("second");
    if (f.chiffre)
        cles += QStringLiteral("digit");
    n.objet(cles);
    Palier p;
    // A name with neither language filled is refused as Manque, like an absent one.
    p.nom = n["name"].requis().traduction(NomMax);
    if (p.nom.estVide())
        n["name"].refuser(Probleme::Manque);
    // A given id starts with a lowercase letter or digit and runs to at most 40 characters of
    // those or hyphens.
    static const QRegularExpression Id(QStringLiteral("^[a-z0-9][a-z0-9-]{0,39}$"));
    if (n["id"].present()) {
        p.id = n["id"].texte(40);
        if (!Id.match(p.id).hasMatch())
            n["id"].refuser(Probleme::Valeur, { Erreurs::extrait(p.id, 40) });
    } else {
        // "5 + Powerball" is "5-powerball".
        static const QRegularExpression Autres(QStringLiteral("[^a-z0-9]+"));
        // A derived id lowercases the English name, turns each run of other characters into one
        // hyphen, cuts the result to 40 and trims hyphens at either end: "Match 5!" becomes
        // "match-5". A name with no letter or digit gives "tier".
        p.id = p.nom.pour(QStringLiteral("en")).toLower().replace(Autres, QStringLiteral("-")).left(40);
        p.id.remove(QRegularExpression(QStringLiteral("^-+|-+$")));
        if (p.id.isEmpty())
            p.id = QStringLiteral("tier");
    }
    // A main count can be at most min(picked, drawn).
    p.condition.principal = n["main"].comptes(std::min(f.principal.choisis, f.principal.tires));
    p.condition.bonus = n["bonus"].comptes(f.bonus);
    if (f.second)
        p.condition.second = n["second"].comptes(std::min(f.second->choisis, f.second->tires));
    // The digit condition is set only when the key is present.
    if (n["digit"].present())
        p.condition.chiffre = n["digit"].booleen(false);
    p.lot = lireLot(n["prize"], f);
    return p;
}

// The average paid per winner of the tiers given as a share: the share of
// the pools' fund per line over the tier's chance. The pools' fund is the
// prize fund per line less what the tiers paid first (fixed amounts, free
// plays, refunds) cost per line on average.
void repartir(Format& f, const Cotes::Table& table, const Noeud& racine)
{
    // Without any share there is nothing to spread.
    if (std::all_of(f.paliers.begin(), f.paliers.end(), [](const Palier& p) { return p.lot.part.estNulle(); }))
        return;
    Fraction premiers;
    for (qsizetype i = 0; i < f.paliers.size(); ++i) {
        const Lot::Type t = f.paliers[i].lot.type;
        // Tiers paid before the pools: their mean cost per line is computed with default Reglages,
        // so the add-on is left out.
        if (t == Lot::Type::Fixe || t == Lot::Type::PartieGratuite || t == Lot::Type::Remboursement)
            premiers += table.paliers[i] * Cotes::valeur(f, int(i), {});
    }
    // The fund of one line in one round.
    const Fraction fonds = f.fonds * Fraction(Entier(f.prix), Exact::produit(Entier(f.lignesParPartie), Entier(f.manches)));
    if (fonds < premiers)
        racine["prize_fund"].refuser(Probleme::FondsInsuffisant);
    const Fraction cagnottes = fonds - premiers;
    for (qsizetype i = 0; i < f.paliers.size(); ++i) {
        Lot& lot = f.paliers[i].lot;
        // A jackpot tier whose amount was already set from the root's "jackpot" keeps that amount.
        if (lot.part.estNulle() || (lot.type == Lot::Type::Jackpot && lot.montant != 0))
            continue;
        // Computes share x pools' fund / chance, rounded. Example: share 1/4, pools' fund 40 per
        // line and chance 1/1000 give 10 / (1/1000) = 10000 per winner.
        const Entier moyenne = (lot.part * cagnottes / table.paliers[i]).arrondi();
        if (moyenne > Entier(Argent::MontantMax))
            racine["tiers"][i]["prize"]["share"].refuser(Probleme::HorsCalcul);
        // After the check the value fits MontantMax, and so a qint64.
        lot.montant = qint64(moyenne);
    }
}

// A ratio of one, above 0 and at most 1, with at most four decimals.
Fraction ratio(const Noeud& n)
{
    requisNombre(n);
    const double d = n.valeur().toDouble();
    if (d <= 0 || d > 1)
        n.refuser(Probleme::Bornes, { QStringLiteral("0"), QStringLiteral("1") });
    // Passes d x 100 to pourcentageDe: 0.5 becomes 50, which gives 1/2.
    return n.pourcentageDe(d * 100);
}

// The jackpot's cap, its cash value, the tax rules and the published sales.
void lireValeur(const Noeud& r, Format& f)
{
    // The cap is checked against the jackpot only after the tiers are read.
    if (r["jackpot_cap"].present())
        f.plafond = r["jackpot_cap"].entier(1, Argent::MontantMax);
    const Noeud cash = r["cash"];
    if (cash.present()) {
        cash.objet({ "ratio", "as_of", "source" });
        f.comptant = ratio(cash["ratio"].requis());
        f.comptantDate = cash["as_of"].requis().date();
        f.comptantSource = cash["source"].requis().adresse();
    }
    const Noeud tax = r["tax"];
    if (tax.present()) {
        const qsizetype n = tax.liste(1, ImpotsMax);
        for (qsizetype i = 0; i < n; ++i) {
            const Noeud e = tax[i];
            e.objet({ "name", "rate", "threshold", "above_only", "as_of", "source", "estimate" });
            Impot impot;
            impot.nom = e["name"].requis().traduction(NomMax);
            impot.taux = e["rate"].pourcentage(true);
            // The threshold defaults to 0.
            impot.seuil = e["threshold"].entier(0, Argent::MontantMax, 0);
            impot.auDela = e["above_only"].booleen(false);
            if (e["as_of"].present())
                impot.aPartirDe = e["as_of"].date();
            impot.source = e["source"].requis().adresse();
            impot.estimation = e["estimate"].booleen(false);
            f.impots.append(impot);
        }
    }
    const Noeud sales = r["sales"];
    if (sales.present()) {
        const qsizetype n = sales.liste(1, VentesMax);
        for (qsizetype i = 0; i < n; ++i) {
            const Noeud e = sales[i];
            e.objet({ "jackpot", "lines", "date", "source" });
            Ventes v;
            v.jackpot = e["jackpot"].entier(1, Argent::MontantMax);
            // The number of lines runs from 1 to LignesVenduesMax.
            v.lignes = std::uint64_t(e["lines"].entier(1, LignesVenduesMax));
            v.date = e["date"].requis().date();
            v.source = e["source"].requis().adresse();
            f.ventes.append(v);
        }
    }
}

Format lireRacine(const Noeud& r)
{
    // Unknown root keys are refused before anything else is read.
    r.objet(ClesFormat);
    Format f;
    f.id = r["id"].texte(40);
    static const QRegularExpression Id(QStringLiteral("^[a-z0-9][a-z0-9-]*$"));
    if (!Id.match(f.id).hasMatch())
        r["id"].refuser(Probleme::Valeur, { Erreurs::extrait(f.id, 40) });
    f.nom = r["name"].traduction(NomMax);
    f.aPartirDe = r["as_of"].date();
    if (r["superseded_on"].present())
        f.remplaceLe = r["superseded_on"].date();
    if (r["sources"].present()) {
        const qsizetype n = r["sources"].liste(0, SourcesMax);
        for (qsizetype i = 0; i < n; ++i)
            f.sources.append(r["sources"][i].adresse());
    }

    if (r["currency"].present()) {
        f.devise = r["currency"].texte(NomMax);
        static const QRegularExpression Iso(QStringLiteral("^[A-Z]{3}$"));
        // An empty currency is accepted and means a game without money.
        if (!f.devise.isEmpty() && !Iso.match(f.devise).hasMatch())
            r["currency"].refuser(Probleme::Valeur, { Erreurs::extrait(f.devise, 40) });
    }
    // With a currency, a price of at least 1 is required; without one, a price may appear only as
    // 0.
    if (f.avecArgent())
        f.prix = r["price"].entier(1, Argent::MontantMax);
    else if (r["price"].present() && r["price"].entier(0, Argent::MontantMax) != 0)
        r["price"].refuser(Probleme::SansDevise);
    // Each of these keys concerns money and is refused in a format without a currency.
    for (const char* cle : { "multiplier", "addon", "jackpot", "prize_fund", "jackpot_cap", "cash", "tax", "sales" }) {
        if (!f.avecArgent() && r[cle].present())
            r[cle].refuser(Probleme::SansDevise);
    }
    // lines_per_play and rounds default to 1.
    f.lignesParPartie = int(r["lines_per_play"].entier(1, FichierFormat::LignesParPartieMax, 1));
    f.manches = int(r["rounds"].entier(1, FichierFormat::MancheMax, 1));
    // Reads cap, cash, tax and sales now; the checks that they need a jackpot come after the
    // tiers.
    lireValeur(r, f);

    // From 1 to 7 draw days, each named once.
    const qsizetype jours = r["draw_days"].requis().liste(1, 7);
    for (qsizetype i = 0; i < jours; ++i) {
        const QString j = r["draw_days"][i].texte(NomMax);
        const qsizetype k = Jours.indexOf(j);
        if (k < 0)
            r["draw_days"][i].refuser(Probleme::Valeur, { Erreurs::extrait(j, 40) });
        const auto jour = Qt::DayOfWeek(k + 1);
        // A day listed twice is refused as Doublon.
        if (f.jours.contains(jour))
            r["draw_days"][i].refuser(Probleme::Doublon, { j });
        f.jours.append(jour);
    }

    f.principal = lireTambour(r["main"].requis(), 1);
    const Noeud bonus = r["bonus"];
    if (bonus.present()) {
        bonus.objet({ "drawn", "name" });
        // Bonus balls come from what the main draw leaves, so there are at most size - drawn of
        // them and at most BonusMax. Example: size 50 with 5 drawn allows up to 45.
        f.bonus = int(bonus["drawn"].entier(1, std::min(FichierFormat::BonusMax, f.principal.taille - f.principal.tires)));
        f.nomBonus = bonus["name"].traduction(NomMax);
    }
    if (r["second"].present())
        f.second = lireTambour(r["second"], 1);
    const Noeud chiffre = r["digit"];
    if (chiffre.present()) {
        chiffre.objet({ "size", "name" });
        // Only the digit drum's size, 2 to 10, and its name are read.
        f.chiffre = Tambour { int(chiffre["size"].entier(2, 10)), 1, 0, chiffre["name"].traduction(NomMax) };
    }
    // The add-on, when played, stands in for the multiplier: a format has
    // one or the other.
    if (r["multiplier"].present() && r["addon"].present())
        r["addon"].refuser(Probleme::Exclusifs, { QStringLiteral("multiplier"), QStringLiteral("addon") });
    if (r["multiplier"].present())
        f.multiplicateur = lireMultiplicateur(r["multiplier"], false);
    if (r["addon"].present())
        f.option = lireMultiplicateur(r["addon"], true);
    if (r["prize_fund"].present())
        f.fonds = r["prize_fund"].pourcentage();

    const Noeud paliers = r["tiers"];
    const qsizetype n = paliers.requis().liste(1, FichierFormat::PaliersMax);
    int jackpot = -1;
    for (qsizetype i = 0; i < n; ++i) {
        // lirePalier reads the drums, multiplier, add-on and fund already stored in f, so the
        // tiers must come after them.
        f.paliers.append(lirePalier(paliers[i], f));
        // A tier is known by its name: two of one name could not be told apart.
        for (qsizetype j = 0; j < i; ++j) {
            for (const QString& code : { QStringLiteral("fr"), QStringLiteral("en") }) {
                const QString nom = f.paliers[i].nom.pour(code);
                // Empty names are not compared, so a tier named in only one language may leave the
                // other blank.
                if (!nom.isEmpty() && nom == f.paliers[j].nom.pour(code))
                    paliers[i]["name"].refuser(Probleme::Doublon, { Erreurs::extrait(nom, 40) });
            }
        }
        for (qsizetype j = 0; j < i; ++j) {
            // A duplicate id is blamed on "id" when the file gave one, else on the name it was
            // derived from.
            if (f.paliers[i].id == f.paliers[j].id)
                paliers[i][paliers[i]["id"].present() ? "id" : "name"].refuser(Probleme::Doublon, { f.paliers[i].id });
        }
        // At most one tier may pay the jackpot, and its index is kept for the checks below.
        if (f.paliers.last().lot.type == Lot::Type::Jackpot) {
            if (jackpot >= 0)
                paliers[i]["prize"]["type"].refuser(Probleme::JackpotSeul);
            jackpot = int(i);
        }
    }
    // Odds for a small jackpot ask for a jackpot to compare.
    if (jackpot < 0 && f.option && f.option->seuilJackpot)
        r["addon"]["small_jackpot"].refuser(Probleme::SansJackpot);
    // A jackpot tier needs either the root's "jackpot" amount or a share; with neither, it is
    // refused as JackpotInconnu.
    if (r["jackpot"].present()) {
        if (jackpot < 0)
            r["jackpot"].refuser(Probleme::SansJackpot);
        // The amount is written into the tier before repartir, which then leaves it as it is.
        f.paliers[jackpot].lot.montant = r["jackpot"].entier(1, Argent::MontantMax);
    } else if (jackpot >= 0 && f.paliers[jackpot].lot.part.estNulle()) {
        paliers[jackpot]["prize"].refuser(Probleme::JackpotInconnu);
    }
    if (jackpot < 0) {
        for (const char* cle : { "jackpot_cap", "cash", "sales" }) {
            if (r[cle].present())
                r[cle].refuser(Probleme::SansJackpot);
        }
    }
    // The cap is compared only when the file gives a jackpot amount.
    if (f.plafond && r["jackpot"].present() && f.paliers[jackpot].lot.montant > *f.plafond)
        r["jackpot"].refuser(Probleme::Bornes, { QStringLiteral("1"), QString::number(*f.plafond) });
    // Each round costs its share of a play.
    if (f.prix % f.manches != 0 || (f.option && f.option->prix % f.manches != 0))
        r["rounds"].refuser(Probleme::Valeur, { QString::number(f.manches) });
    // The superseded date must come strictly after as_of.
    if (f.remplaceLe.isValid() && f.remplaceLe <= f.aPartirDe)
        r["superseded_on"].refuser(Probleme::Valeur, { f.remplaceLe.toString(Qt::ISODate) });

    if (r["estimates"].present()) {
        const Noeud e = r["estimates"];
        const qsizetype k = e.liste(0, EstimationsMax);
        for (qsizetype i = 0; i < k; ++i) {
            e[i].objet({ "field", "reason" });
            Estimation est { e[i]["field"].texte(NomMax), e[i]["reason"].traduction(NoteMax) };
            // An estimate must name a root key.
            if (!ClesFormat.contains(est.champ))
                e[i]["field"].refuser(Probleme::Valeur, { Erreurs::extrait(est.champ, 40) });
            f.estimations.append(est);
        }
    }
    f.notes = r["notes"].traduction(NoteMax);

    // The law itself: every tier within reach, every figure within exact
    // arithmetic, the shares turned into averages.
    Cotes::Table table;
    try {
        // An overflow while computing the odds is blamed on the main drum.
        table = Cotes::calculer(f);
    } catch (const Echec&) {
        r["main"].refuser(Probleme::HorsCalcul);
    }
    for (qsizetype i = 0; i < n; ++i) {
        // A tier whose condition the drums can never meet is refused.
        if (table.paliers[i].estNulle())
            paliers[i].refuser(Probleme::JamaisAtteint);
    }
    // repartir's own Refus is caught first and rethrown as it is, since a Refus is also an Echec.
    // Any other Echec here is an overflow, refused as HorsCalcul on the tiers. The two esperance
    // results are discarded: they run so that an overflow with or without the add-on is refused at
    // load.
    try {
        repartir(f, table, r);
        Cotes::esperance(f, table);
        Cotes::esperance(f, table, { {}, true, {} });
    } catch (const Refus&) {
        throw;
    } catch (const Echec&) {
        paliers.refuser(Probleme::HorsCalcul);
    }
    return f;
}

} // namespace

QString FichierFormat::cle(Probleme probleme)
{
    // The order must match the Probleme enum; the static_assert checks only the count, with
    // PasFichier last.
    static const char* const Cles[] = { "Illisible", "TropGrand", "PasJson", "Manque", "Inconnu", "PasObjet",
        "PasListe", "PasEntier", "PasNombre", "PasTexte", "PasBooleen", "Bornes", "TailleListe", "TropLong", "Valeur",
        "Doublon", "Decimales", "Exclusifs", "JamaisAtteint", "SansDevise", "SansMultiplicateur", "SansOption",
        "SansFonds", "FondsInsuffisant", "JackpotSeul", "SansJackpot", "JackpotInconnu", "HorsCalcul", "IdPris",
        "TropDeFichiers", "PasFichier" };
    static_assert(std::size(Cles) == std::size_t(Probleme::PasFichier) + 1);
    return QLatin1String(Cles[int(probleme)]);
}

// The message is the description followed by " : file : field : key args", with an empty field for
// file-level problems.
FichierFormat::Refus::Refus(QString fichier, QString champ, Probleme probleme, QStringList arguments)
    : Echec(Erreurs::TypeIncompatible,
          Erreurs::description(Erreurs::TypeIncompatible)
              + QStringLiteral(" : %1 : %2 : %3 %4").arg(fichier, champ, cle(probleme), arguments.join(QLatin1Char(' '))),
          QStringLiteral("FichierFormat"))
    , m_fichier(std::move(fichier))
    , m_champ(std::move(champ))
    , m_probleme(probleme)
    , m_arguments(std::move(arguments))
{
}

Format FichierFormat::lire(const QByteArray& octets, const QString& nom)
{
    // A file over TailleMax is refused before parsing, and the limit is given in KiB.
    if (octets.size() > TailleMax)
        throw Refus(nom, {}, Probleme::TropGrand, { QString::number(TailleMax / 1024) });
    QJsonParseError erreur;
    const QJsonDocument document = QJsonDocument::fromJson(octets, &erreur);
    // The parser's byte offset is the argument, so the message can show where the JSON broke.
    if (erreur.error != QJsonParseError::NoError)
        throw Refus(nom, {}, Probleme::PasJson, { QString::number(erreur.offset) });
    if (!document.isObject())
        throw Refus(nom, {}, Probleme::PasObjet);
    // The root's path is empty, so child paths start with the bare key.
    return lireRacine(Noeud(document.object(), {}, nom));
}

Format FichierFormat::charger(const QString& chemin)
{
    // A folder's path may end with a separator: its last name still names it.
    QString nom = Erreurs::nomFichier(QDir::cleanPath(chemin));
    if (nom.isEmpty())
        nom = Erreurs::extrait(chemin, 80);
    QFile fichier(chemin);
    // Only an ordinary file: a pipe or a device could block the read.
    const QFileInfo info(chemin);
    // A folder or other non-file that exists, or a dangling link, is PasFichier; a path that is
    // not there at all is Illisible.
    if (!info.isFile())
        throw Refus(nom, {}, info.exists() || info.isSymLink() ? Probleme::PasFichier : Probleme::Illisible);
    if (!fichier.open(QIODevice::ReadOnly))
        throw Refus(nom, {}, Probleme::Illisible);
    // Reads one byte past TailleMax so that lire can tell an oversized file from one exactly at
    // the limit.
    const QByteArray octets = fichier.read(TailleMax + 1);
    if (fichier.error() != QFileDevice::NoError)
        throw Refus(nom, {}, Probleme::Illisible);
    Format f = lire(octets, nom);
    // The path is kept for Catalogue, which uses it to tell a file's origin and to name the
    // earlier of two files with one id.
    f.fichier = chemin;
    return f;
}

QString FichierFormat::message(const Refus& refus, const FichierLangue& langue)
{
    QString probleme = langue.TexteLangue(Sections::Formats, cle(refus.probleme()));
    // At once, so that an argument quoting "%1" from the file stays as it is.
    const QStringList& a = refus.arguments();
    // The arguments are substituted in one call; any past the second are not used.
    if (a.size() == 1)
        probleme = probleme.arg(a[0]);
    else if (a.size() >= 2)
        probleme = probleme.arg(a[0], a[1]);
    // Without a field, the file-level message is used.
    if (refus.champ().isEmpty())
        return langue.TexteLangue(Sections::Formats, QStringLiteral("RefusFichier")).arg(refus.fichier(), probleme);
    return langue.TexteLangue(Sections::Formats, QStringLiteral("Refus")).arg(refus.fichier(), refus.champ(), probleme);
}
