#include "base/Echec.h"
#include "lottery/Catalogue.h"
#include "lottery/Cotes.h"
#include "engine/Moteur.h"
#include "tests/support/SeptSur49.h"
#include "tests/support/Suite.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

class MoteurTest : public Suite {
    Q_OBJECT
private slots:
    void loiDesPaliers_data();
    void loiDesPaliers();
    void loiDesNumeros_data();
    void loiDesNumeros();
    void septSur49CommeAvant();
    void memesComptesQuelQueSoitLeNombreDeThreads_data();
    void memesComptesQuelQueSoitLeNombreDeThreads();
    void lignesContreLeMemeTirage_data();
    void lignesContreLeMemeTirage();
    void depense_data();
    void depense();
    void gainsParRegle_data();
    void gainsParRegle();
    void noyauSeul();
    void depassement();
    void refusees_data();
    void refusees();
    void arretEnCours();
    void loiDesFormatsLivres_data();
    void loiDesFormatsLivres();
    void formatsLivresMemesComptes();
};

namespace {

// The false-alarm rate of every statistical check.
constexpr double Alerte = 1e-6;
constexpr std::uint64_t DixMillions = 10'000'000;

using Choix = Moteur::Choix;
using Lignes = std::vector<std::optional<Choix>>;

Palier palier(Comptes principal, Comptes bonus = TousComptes, Comptes second = TousComptes,
    std::optional<bool> chiffre = {}, Lot lot = {})
{
    return { {}, {}, { principal, bonus, second, chiffre }, lot };
}

Lot lot(Lot::Type type, qint64 montant = 0)
{
    Lot l;
    l.type = type;
    l.montant = montant;
    return l;
}

Lot fixe(qint64 montant, bool multiplie = false, std::optional<qint64> montantOption = {})
{
    Lot l = lot(Lot::Type::Fixe, montant);
    l.multiplie = multiplie;
    l.montantOption = montantOption;
    return l;
}

Multiplicateur multiplicateur(qint64 prix, const QList<Facteur>& cotes, std::optional<qint64> seuilJackpot = {},
    const QList<Facteur>& cotesPetitJackpot = {})
{
    Multiplicateur m;
    m.prix = prix;
    m.cotes = cotes;
    m.seuilJackpot = seuilJackpot;
    m.cotesPetitJackpot = cotesPetitJackpot;
    return m;
}

// The shapes, each after a real format.

Format septSur49()
{
    Format f;
    f.principal = { 49, 7, 7, {} };
    for (int k = 7; k >= 1; --k)
        f.paliers.append(palier(compte(k)));
    return f;
}

// 6 of 59 and a bonus ball from the same drum.
Format sixSur59()
{
    Format f;
    f.devise = QStringLiteral("GBP");
    f.prix = 200;
    f.principal = { 59, 6, 6, {} };
    f.bonus = 1;
    f.paliers = { palier(compte(6), TousComptes, TousComptes, {}, lot(Lot::Type::Jackpot, 500'000'000)),
        palier(compte(5), compte(1), TousComptes, {}, fixe(100'000'000)),
        palier(compte(5), TousComptes, TousComptes, {}, fixe(175'000)),
        palier(compte(4), TousComptes, TousComptes, {}, fixe(14'000)),
        palier(compte(3), TousComptes, TousComptes, {}, fixe(3'000)),
        palier(compte(2), TousComptes, TousComptes, {}, lot(Lot::Type::PartieGratuite)) };
    return f;
}

// 5 of 50 and 2 of 12 from a second drum.
Format cinqSur50()
{
    Format f;
    f.devise = QStringLiteral("EUR");
    f.prix = 250;
    f.principal = { 50, 5, 5, {} };
    f.second = Tambour { 12, 2, 2, {} };
    const std::array<std::pair<int, int>, 13> rangs { { { 5, 2 }, { 5, 1 }, { 5, 0 }, { 4, 2 }, { 4, 1 }, { 3, 2 },
        { 4, 0 }, { 2, 2 }, { 3, 1 }, { 3, 0 }, { 1, 2 }, { 2, 1 }, { 2, 0 } } };
    for (const auto& [p, s] : rangs)
        f.paliers.append(palier(compte(p), TousComptes, compte(s), {}, lot(Lot::Type::Cagnotte, 1000 * (p * 3 + s))));
    return f;
}

// 6 of 49 and the ticket's digit, 0 to 9.
Format sixSur49Chiffre()
{
    Format f;
    f.devise = QStringLiteral("EUR");
    f.prix = 120;
    f.principal = { 49, 6, 6, {} };
    f.chiffre = Tambour { 10, 1, 0, {} };
    for (int k = 6; k >= 3; --k) {
        f.paliers.append(palier(compte(k), TousComptes, TousComptes, true, lot(Lot::Type::Cagnotte, 100 * k)));
        f.paliers.append(palier(compte(k), TousComptes, TousComptes, false, lot(Lot::Type::Cagnotte, 10 * k)));
    }
    f.paliers.append(palier(compte(2), TousComptes, TousComptes, true, fixe(600)));
    return f;
}

// 6 of 90 and a Jolly from the same drum, which counts with five only.
Format sixSur90()
{
    Format f;
    f.devise = QStringLiteral("EUR");
    f.prix = 100;
    f.principal = { 90, 6, 6, {} };
    f.bonus = 1;
    f.paliers = { palier(compte(6)), palier(compte(5), compte(1)), palier(compte(5)), palier(compte(4)),
        palier(compte(3)), palier(compte(2)) };
    for (Palier& p : f.paliers)
        p.lot = lot(Lot::Type::Cagnotte, 500);
    return f;
}

// 5 of 69 and 1 of 26, with an add-on that multiplies the fixed prizes.
Format cinqSur69()
{
    Format f;
    f.devise = QStringLiteral("USD");
    f.prix = 200;
    f.principal = { 69, 5, 5, {} };
    f.second = Tambour { 26, 1, 1, {} };
    f.option = multiplicateur(100, { { 2, 24 }, { 3, 13 }, { 4, 3 }, { 5, 2 } }, 15'000'000'000,
        { { 2, 24 }, { 3, 13 }, { 4, 3 }, { 5, 2 }, { 10, 1 } });
    f.paliers = { palier(compte(5), TousComptes, compte(1), {}, lot(Lot::Type::Jackpot, 2'000'000'000)),
        palier(compte(5), TousComptes, compte(0), {}, fixe(100'000'000, true, 200'000'000)),
        palier(compte(4), TousComptes, compte(1), {}, fixe(5'000'000, true)),
        palier(compte(4), TousComptes, compte(0), {}, fixe(10'000, true)),
        palier(compte(3), TousComptes, compte(1), {}, fixe(10'000, true)),
        palier(compte(3), TousComptes, compte(0), {}, fixe(700, true)),
        palier(compte(2), TousComptes, compte(1), {}, fixe(700, true)),
        palier(compte(1), TousComptes, compte(1), {}, fixe(400, true)),
        palier(compte(0), TousComptes, compte(1), {}, fixe(400, true)) };
    return f;
}

// 3 of 10 with a bonus, 1 of 3 from a second drum and a digit of 4: every
// tier comes within a few thousand draws.
Format petit()
{
    Format f;
    f.devise = QStringLiteral("EUR");
    f.prix = 300;
    f.lignesParPartie = 2;
    f.principal = { 10, 3, 3, {} };
    f.bonus = 1;
    f.second = Tambour { 3, 1, 1, {} };
    f.chiffre = Tambour { 4, 1, 0, {} };
    f.paliers = { palier(compte(3), TousComptes, compte(1), {}, lot(Lot::Type::Jackpot, 1'000'000)),
        palier(compte(3), TousComptes, TousComptes, {}, fixe(50'000, true, 150'000)),
        palier(compte(2), compte(1), TousComptes, {}, lot(Lot::Type::Cagnotte, 8'000)),
        palier(compte(2), TousComptes, TousComptes, {}, fixe(1'000, true)),
        palier(TousComptes, TousComptes, TousComptes, true, lot(Lot::Type::Remboursement)),
        palier(compte(1), TousComptes, compte(1), {}, lot(Lot::Type::PartieGratuite)) };
    const QStringList noms { "jackpot", "fixed", "pool average", "fixed, multiplied", "refund", "free play" };
    for (qsizetype t = 0; t < f.paliers.size(); ++t)
        f.paliers[t].nom.en = noms[t];
    return f;
}

Moteur::Demande demande(
    const Format& f, Lignes lignes, std::uint64_t tirages, std::uint64_t graine, unsigned threads = 0)
{
    Moteur::Demande d;
    d.format = f;
    d.lignes = std::move(lignes);
    d.tirages = tirages;
    d.graine = graine;
    d.threads = threads;
    return d;
}

Lignes auHasard(int n)
{
    return Lignes(std::size_t(n));
}

// The exact law, in double precision.

double combinaisons(int n, int k)
{
    if (k < 0 || k > n)
        return 0;
    double c = 1;
    for (int i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;
    return c;
}

// The share of lines each tier pays, then of those that meet none: the
// hypergeometric law of the main and bonus balls and of the second drum,
// and the digit's 1 in its size.
std::vector<double> partsExactes(const Format& f)
{
    std::vector<double> parts(std::size_t(f.paliers.size()) + 1);
    const int n = f.principal.taille, t = f.principal.tires, c = f.principal.choisis, k = f.bonus;
    const Tambour second = f.second.value_or(Tambour { 1, 0, 0, {} });
    const int n2 = second.taille, t2 = second.tires, c2 = second.choisis;
    const double chiffre = f.chiffre ? 1.0 / f.chiffre->taille : 0;
    for (int p = 0; p <= std::min(c, t); ++p) {
        const double pp = combinaisons(c, p) * combinaisons(n - c, t - p) / combinaisons(n, t);
        for (int b = 0; b <= std::min(c - p, k); ++b) {
            const double pb = combinaisons(c - p, b) * combinaisons(n - c - (t - p), k - b) / combinaisons(n - t, k);
            for (int s = 0; s <= std::min(c2, t2); ++s) {
                const double ps = combinaisons(c2, s) * combinaisons(n2 - c2, t2 - s) / combinaisons(n2, t2);
                for (int d = 0; d <= 1; ++d) {
                    const double pd = d == 1 ? chiffre : 1 - chiffre;
                    const int palier_ = f.palier(p, b, s, d == 1);
                    parts[palier_ < 0 ? parts.size() - 1 : std::size_t(palier_)] += pp * pb * ps * pd;
                }
            }
        }
    }
    return parts;
}

// The chance that a chi-square of `df` degrees of freedom exceeds x, in
// closed form: a finite sum for even degrees, with erfc for odd ones.
double queueKhiDeux(int df, double x)
{
    const double h = x / 2;
    double somme = 0, terme = 0;
    if (df % 2 == 0) {
        terme = 1;
        for (int i = 0; i < df / 2; ++i) {
            somme += terme;
            terme *= h / (i + 1);
        }
        return std::exp(-h) * somme;
    }
    terme = std::sqrt(h) * 2 / std::sqrt(std::numbers::pi);  // h^(1/2) / Gamma(3/2)
    for (int i = 1; i <= df / 2; ++i) {
        somme += terme;
        terme *= h / (i + 0.5);
    }
    return std::erfc(std::sqrt(h)) + std::exp(-h) * somme;
}

// The chi-square's upper `Alerte` point for `df` degrees of freedom.
double seuilKhiDeux(int df)
{
    double bas = 0, haut = 10'000;
    for (int i = 0; i < 200; ++i) {
        const double milieu = (bas + haut) / 2;
        (queueKhiDeux(df, milieu) > Alerte ? bas : haut) = milieu;
    }
    return haut;
}

// Poisson's chance of at least k, and of at most k, with mean m.
double poissonAuMoins(double m, std::uint64_t k)
{
    double terme = std::exp(-m), somme = 0;
    for (std::uint64_t i = 0; i < k; ++i) {
        somme += terme;
        terme *= m / double(i + 1);
    }
    return std::max(0.0, 1 - somme);
}

double poissonAuPlus(double m, std::uint64_t k)
{
    return 1 - poissonAuMoins(m, k + 1);
}

// Observed counts against expected ones: a chi-square over the classes
// expected at least 20 times, the rarer ones pooled; a pool expected fewer
// than 20 times is held to Poisson's law both ways, and each rare class
// alone may not come more often than the law allows. Empty when they agree.
QString ecartALaLoi(const std::vector<std::uint64_t>& observes, const std::vector<double>& attendus)
{
    double khi = 0, rareAttendu = 0;
    std::uint64_t rareObserve = 0;
    int classes = 0;
    for (std::size_t i = 0; i < observes.size(); ++i) {
        if (attendus[i] >= 20) {
            const double e = double(observes[i]) - attendus[i];
            khi += e * e / attendus[i];
            ++classes;
            continue;
        }
        if (poissonAuMoins(attendus[i], observes[i]) < Alerte)
            return QStringLiteral("class %1: %2 for %3 expected").arg(i).arg(observes[i]).arg(attendus[i]);
        rareAttendu += attendus[i];
        rareObserve += observes[i];
    }
    if (rareAttendu >= 20) {
        const double e = double(rareObserve) - rareAttendu;
        khi += e * e / rareAttendu;
        ++classes;
    } else if (poissonAuMoins(rareAttendu, rareObserve) < Alerte || poissonAuPlus(rareAttendu, rareObserve) < Alerte) {
        return QStringLiteral("rare classes: %1 for %2 expected").arg(rareObserve).arg(rareAttendu);
    }
    if (classes > 1 && khi > seuilKhiDeux(classes - 1))
        return QStringLiteral("chi-square %1 over %2 classes").arg(khi).arg(classes);
    return {};
}

void compterNumeros(std::array<std::uint64_t, 128>& sorties, Noyau::Masque128 masque)
{
    for (; masque != 0; masque &= masque - 1) {
        const auto bas = std::uint64_t(masque);
        ++sorties[std::size_t(bas != 0 ? std::countr_zero(bas) : 64 + std::countr_zero(std::uint64_t(masque >> 64)))];
    }
}

std::uint64_t somme(const std::vector<std::uint64_t>& v)
{
    std::uint64_t s = 0;
    for (std::uint64_t x : v)
        s += x;
    return s;
}

} // namespace

Q_DECLARE_METATYPE(Format)
Q_DECLARE_METATYPE(Lignes)

namespace {

// The formats the program ships, from the repository's folder.
QList<Format> formatsLivres()
{
    const QTemporaryDir joueur;
    const Catalogue catalogue(QStringLiteral(VOBI_DOSSIER_SOURCE), joueur.path());
    if (!catalogue.refus().isEmpty() || catalogue.formats().size() != 15)
        qFatal("the shipped formats do not all load");
    return catalogue.formats();
}

// A play of `f`: one line of the first numbers of each drum; for a play of
// several lines, quick picks, which meet the draw independently of each
// other.
Lignes unePartie(const Format& f)
{
    if (f.lignesParPartie > 1)
        return auHasard(f.lignesParPartie);
    Choix choix;
    for (int n = 1; n <= f.principal.choisis; ++n)
        choix.principal.push_back(n);
    for (int n = 1; f.second && n <= f.second->choisis; ++n)
        choix.second.push_back(f.second->taille + 1 - n);
    return { choix };
}

} // namespace

void MoteurTest::loiDesPaliers_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<Lignes>("lignes");
    QTest::addColumn<bool>("option");
    QTest::addColumn<quint64>("tirages");
    QTest::newRow("seven of 49") << septSur49() << Lignes { Choix { { 3, 11, 19, 27, 35, 43, 49 }, {} } } << false
                                 << quint64(DixMillions);
    // Two quick picks meet the draw independently of each other: the
    // counts of both lines follow the law. A quick pick draws as much as
    // the draw itself: half the draws for twice the lines.
    QTest::newRow("6 of 59 with a bonus, two quick picks")
        << sixSur59() << auHasard(2) << false << quint64(DixMillions / 2);
    QTest::newRow("5 of 50 + 2 of 12") << cinqSur50() << Lignes { Choix { { 1, 2, 3, 49, 50 }, { 1, 12 } } } << false
                                       << quint64(DixMillions);
    QTest::newRow("6 of 49 with a digit")
        << sixSur49Chiffre() << Lignes { Choix { { 4, 8, 15, 16, 23, 42 }, {} } } << false << quint64(DixMillions);
    QTest::newRow("6 of 90 with a Jolly, a quick pick") << sixSur90() << auHasard(1) << false << quint64(DixMillions);
    QTest::newRow("5 of 69 + 1 of 26 with the add-on")
        << cinqSur69() << Lignes { Choix { { 1, 17, 33, 64, 69 }, { 26 } } } << true << quint64(DixMillions);
}

// Millions of draws on every core: each tier's count within what the exact
// law allows, every line counted once a draw, and a first draw for the
// tiers met and only for them.
void MoteurTest::loiDesPaliers()
{
    QFETCH(Format, format);
    QFETCH(Lignes, lignes);
    QFETCH(bool, option);
    QFETCH(quint64, tirages);
    Moteur::Demande d = demande(format, lignes, tirages, 0x5EED'0F'A11'F0AAull);
    d.option = option;
    const Moteur::Resultat r = Moteur::jouer(d);
    QCOMPARE(r.tirages, tirages);
    QCOMPARE(somme(r.comptes), tirages * lignes.size());

    const std::vector<double> parts = partsExactes(format);
    std::vector<double> attendus;
    for (double p : parts)
        attendus.push_back(p * double(tirages * lignes.size()));
    const QString ecart = ecartALaLoi(r.comptes, attendus);
    QVERIFY2(ecart.isEmpty(), qPrintable(ecart));
    for (std::size_t t = 0; t < r.comptes.size(); ++t)
        QCOMPARE(r.premiers[t] >= 1 && r.premiers[t] <= tirages, r.comptes[t] > 0);
}

void MoteurTest::loiDesNumeros_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<Lignes>("lignes");
    QTest::newRow("6 of 90 with a Jolly") << sixSur90() << auHasard(1);
    QTest::newRow("5 of 50 + 2 of 12") << cinqSur50() << Lignes { Choix { { 1, 2, 3, 4, 5 }, { 1, 2 } } };
    QTest::newRow("6 of 49 with a digit") << sixSur49Chiffre() << Lignes { Choix { { 1, 2, 3, 4, 5, 6 }, {} } };
    QTest::newRow("3 of 10, 1 of 3, a digit of 4") << petit() << auHasard(2);
}

// Over the draws of the run's first chunks: every number of each drum as
// often as the others, the bonus balls too, none outside the drum, none
// twice in a draw, and the ticket's digit out once in its size.
void MoteurTest::loiDesNumeros()
{
    QFETCH(Format, format);
    QFETCH(Lignes, lignes);
    const Moteur::Plan plan(demande(format, lignes, 1'000'000, 77));
    std::array<std::uint64_t, 128> principal {}, bonus {}, second {};
    std::uint64_t chiffres = 0;
    Moteur::Resultat resultat = plan.vide();
    Noyau::selonForme(plan.regles(), [&]<class F>() {
        for (std::uint64_t t = 0; t < plan.tranches(); ++t) {
            Moteur::jouerTranche<F>(plan, t, plan.nombre(t), resultat, [&](std::uint64_t, const Noyau::Sortie<F>& s) {
                if (Noyau::compter(s.principal) != format.principal.tires || Noyau::compter(s.bonus) != format.bonus
                    || (s.principal & s.bonus) != 0)
                    QFAIL("a ball missing or twice");
                compterNumeros(principal, s.principal);
                compterNumeros(bonus, s.bonus);
                compterNumeros(second, s.second);
                chiffres += s.chiffre;
            });
        }
    });
    const double tirages = double(plan.tirages());
    const auto uniforme = [&](const std::array<std::uint64_t, 128>& sorties, int taille, int tires, const char* quoi) {
        std::vector<std::uint64_t> observes(sorties.begin(), sorties.end());
        std::vector<double> attendus(observes.size(), 0);
        for (int n = 1; n <= taille; ++n)
            attendus[std::size_t(n)] = tirages * tires / taille;
        const QString ecart = ecartALaLoi(observes, attendus);
        QVERIFY2(ecart.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(quoi, ecart)));
    };
    uniforme(principal, format.principal.taille, format.principal.tires, "main balls");
    if (format.bonus > 0)
        uniforme(bonus, format.principal.taille, format.bonus, "bonus balls");
    if (format.second)
        uniforme(second, format.second->taille, format.second->tires, "second drum");
    if (format.chiffre) {
        const double p = 1.0 / format.chiffre->taille;
        const QString ecart
            = ecartALaLoi({ chiffres, std::uint64_t(tirages) - chiffres }, { tirages * p, tirages * (1 - p) });
        QVERIFY2(ecart.isEmpty(), qPrintable(ecart));
    } else {
        QCOMPARE(chiffres, 0u);
    }
}

// The game's own seven of 49 draws what its simulation drew before the
// engine of every format: these counts and first draws are that
// simulation's for the seed, and the oracle kept with the tests still
// draws them.
void MoteurTest::septSur49CommeAvant()
{
    const Moteur::Resultat r
        = Moteur::jouer(demande(septSur49(), { Choix { { 5, 10, 15, 20, 25, 30, 35 }, {} } }, 1'000'000, 42));
    const SeptSur49::Resultat oracle = SeptSur49::jouer(42, SeptSur49::masqueChoix({ 5, 10, 15, 20, 25, 30, 35 }), 1'000'000);
    // The engine counts by tier, seven matches first; the oracle by matches.
    QCOMPARE(r.comptes, std::vector<std::uint64_t>(oracle.comptes.rbegin(), oracle.comptes.rend()));
    QCOMPARE(r.premiers[0], oracle.premiers[2]);
    QCOMPARE(r.premiers[2], oracle.premiers[0]);
    const std::vector<std::uint64_t> avant { 1, 1, 201, 4672, 45409, 207993, 427400, 314323 };
    QCOMPARE(r.comptes, avant);
    QCOMPARE(r.premiers[0], 416039u);
    QCOMPARE(r.premiers[1], 415843u);
    QCOMPARE(r.premiers[2], 5036u);
    QCOMPARE(r.gagne, 0);
    QCOMPARE(r.depense, 0);
}

void MoteurTest::memesComptesQuelQueSoitLeNombreDeThreads_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<Lignes>("lignes");
    QTest::addColumn<bool>("option");
    QTest::addColumn<quint64>("tirages");
    QTest::addColumn<unsigned>("threads");
    const Lignes sept { Choix { { 5, 10, 15, 20, 25, 30, 35 }, {} } };
    QTest::newRow("seven of 49, part of a chunk, 2 threads") << septSur49() << sept << false << quint64(1000) << 2u;
    QTest::newRow("seven of 49, chunks and a part, 8 threads")
        << septSur49() << sept << false << quint64(7 * Moteur::tailleTranche(1) + 123) << 8u;
    QTest::newRow("6 of 59 with a bonus, a fixed line and a quick pick, 2 threads")
        << sixSur59() << Lignes { Choix { { 1, 2, 3, 4, 5, 6 }, {} }, std::nullopt } << false << quint64(300'000) << 2u;
    QTest::newRow("6 of 90, 8 threads") << sixSur90() << auHasard(1) << false << quint64(300'000) << 8u;
    QTest::newRow("5 of 69 + 1 of 26, the add-on, 8 threads")
        << cinqSur69() << Lignes { Choix { { 1, 2, 3, 4, 5 }, { 6 } } } << true << quint64(300'000) << 8u;
    QTest::newRow("3 of 10, a hundred quick picks, 8 threads")
        << petit() << auHasard(100) << true << quint64(5000) << 8u;
}

// One seed, the same counts, first draws and money with one thread, with
// several, and on a plain walk through the chunks; another seed, others.
void MoteurTest::memesComptesQuelQueSoitLeNombreDeThreads()
{
    QFETCH(Format, format);
    QFETCH(Lignes, lignes);
    QFETCH(bool, option);
    QFETCH(quint64, tirages);
    QFETCH(unsigned, threads);
    if (option && !format.option)
        format.option = multiplicateur(50, { { 2, 1 }, { 3, 1 } });
    Moteur::Demande d = demande(format, lignes, tirages, 42, 1);
    d.option = option;
    const Moteur::Resultat seul = Moteur::jouer(d);
    d.threads = threads;
    const Moteur::Resultat plusieurs = Moteur::jouer(d);
    QVERIFY(seul == plusieurs);
    QCOMPARE(seul.tirages, tirages);

    const Moteur::Plan plan(d);
    Moteur::Resultat attendu = plan.vide();
    for (std::uint64_t t = 0; t < plan.tranches(); ++t)
        Moteur::jouerTranche(plan, t, attendu);
    plan.completer(attendu);
    QVERIFY(attendu == seul);

    d.graine = 43;
    QVERIFY(!(Moteur::jouer(d).comptes == seul.comptes));
}

void MoteurTest::lignesContreLeMemeTirage_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<Lignes>("lignes");
    QTest::newRow("6 of 59 with a bonus")
        << sixSur59()
        << Lignes { Choix { { 1, 2, 3, 4, 5, 6 }, {} }, Choix { { 4, 5, 6, 7, 8, 9 }, {} },
               Choix { { 1, 2, 3, 4, 5, 6 }, {} } };
    QTest::newRow("6 of 49 with a digit")
        << sixSur49Chiffre() << Lignes { Choix { { 1, 2, 3, 4, 5, 6 }, {} }, Choix { { 1, 2, 3, 47, 48, 49 }, {} } };
}

// Fixed lines all meet the same draws, the digit included: a run of
// several lines counts and wins what runs of each line alone do with the
// same seed.
void MoteurTest::lignesContreLeMemeTirage()
{
    QFETCH(Format, format);
    QFETCH(Lignes, lignes);
    const Moteur::Resultat ensemble = Moteur::jouer(demande(format, lignes, 100'000, 99));
    std::vector<std::uint64_t> comptes(ensemble.comptes.size());
    qint64 gagne = 0;
    for (const std::optional<Choix>& ligne : lignes) {
        const Moteur::Resultat seule = Moteur::jouer(demande(format, { ligne }, 100'000, 99));
        for (std::size_t t = 0; t < comptes.size(); ++t)
            comptes[t] += seule.comptes[t];
        gagne += seule.gagne;
    }
    QCOMPARE(ensemble.comptes, comptes);
    QCOMPARE(ensemble.gagne, gagne);
}

void MoteurTest::depense_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<int>("lignes");
    QTest::addColumn<bool>("option");
    QTest::addColumn<qint64>("parLigne");
    QTest::newRow("one line, no money") << septSur49() << 1 << false << qint64(0);
    QTest::newRow("one line") << sixSur59() << 1 << false << qint64(200);
    QTest::newRow("three lines") << sixSur59() << 3 << false << qint64(200);
    // Two lines a play of 300.
    QTest::newRow("plays of two lines") << petit() << 4 << false << qint64(150);
    QTest::newRow("with the add-on") << cinqSur69() << 2 << true << qint64(300);
    QTest::newRow("add-on not played") << cinqSur69() << 2 << false << qint64(200);
}

// What the run cost: every line of every draw at its share of a play's
// price, the add-on's when played.
void MoteurTest::depense()
{
    QFETCH(Format, format);
    QFETCH(int, lignes);
    QFETCH(bool, option);
    QFETCH(qint64, parLigne);
    Moteur::Demande d = demande(format, auHasard(lignes), 123'457, 5);
    d.option = option;
    const Moteur::Resultat r = Moteur::jouer(d);
    QCOMPARE(r.depense, 123'457 * lignes * parLigne);
}

Q_DECLARE_METATYPE(std::vector<qint64>)

void MoteurTest::gainsParRegle_data()
{
    // What each tier of petit() pays a win; -1 for a prize times a factor
    // drawn from `cotes`, with `base` the prize before it.
    QTest::addColumn<Format>("format");
    QTest::addColumn<bool>("option");
    QTest::addColumn<std::optional<qint64>>("jackpot");
    QTest::addColumn<std::vector<qint64>>("lots");
    QTest::addColumn<QList<Facteur>>("cotes");
    const QList<Facteur> cotes { { 2, 6 }, { 3, 3 }, { 5, 1 } };
    const QList<Facteur> petitJackpot { { 2, 6 }, { 3, 3 }, { 5, 1 }, { 10, 2 } };
    Format multiplie = petit();
    multiplie.multiplicateur = multiplicateur(0, cotes);
    Format option = petit();
    option.option = multiplicateur(100, cotes, 1'000'000, petitJackpot);

    QTest::newRow("fixed, pool average, default jackpot, free play, refund")
        << petit() << false << std::optional<qint64>()
        << std::vector<qint64> { 1'000'000, 50'000, 8'000, 1'000, 300, 300 } << QList<Facteur>();
    QTest::newRow("the player's jackpot")
        << petit() << false << std::optional<qint64>(7'654'321)
        << std::vector<qint64> { 7'654'321, 50'000, 8'000, 1'000, 300, 300 } << QList<Facteur>();
    QTest::newRow("multiplier built into the price")
        << multiplie << false << std::optional<qint64>() << std::vector<qint64> { 1'000'000, -1, 8'000, -1, 300, 300 }
        << cotes;
    // The add-on's own amount in place of a factor; free play and refund
    // at the play's price without it.
    QTest::newRow("add-on, with its own amount")
        << option << true << std::optional<qint64>(2'000'000)
        << std::vector<qint64> { 2'000'000, 150'000, 8'000, -1, 300, 300 } << cotes;
    QTest::newRow("add-on, small jackpot")
        << option << true << std::optional<qint64>(1'000'000)
        << std::vector<qint64> { 1'000'000, 150'000, 8'000, -1, 300, 300 } << petitJackpot;
    QTest::newRow("add-on offered, not played")
        << option << false << std::optional<qint64>()
        << std::vector<qint64> { 1'000'000, 50'000, 8'000, 1'000, 300, 300 } << QList<Facteur>();
}

// Each rule's money: a tier's winnings are its count times its prize, or
// for a prize times a factor, the count at each factor times the prize
// times it, the factors coming as often as their odds say; won is the sum.
void MoteurTest::gainsParRegle()
{
    QFETCH(Format, format);
    QFETCH(bool, option);
    QFETCH(std::optional<qint64>, jackpot);
    QFETCH(std::vector<qint64>, lots);
    QFETCH(QList<Facteur>, cotes);
    Moteur::Demande d = demande(format, { std::nullopt, Choix { { 2, 5, 9 }, { 3 } } }, 200'000, 11);
    d.option = option;
    d.jackpot = jackpot;
    const Moteur::Resultat r = Moteur::jouer(d);

    const std::size_t facteurs = std::max<std::size_t>(1, std::size_t(cotes.size()));
    QCOMPARE(r.parFacteur.size(), r.comptes.size() * facteurs);
    qint64 gagne = 0;
    for (std::size_t t = 0; t < lots.size(); ++t) {
        const QString nom = format.paliers[qsizetype(t)].nom.en;
        QVERIFY2(r.comptes[t] > 100, qPrintable(nom + QStringLiteral(": too rare to weigh its money")));
        const std::uint64_t* parFacteur = &r.parFacteur[t * facteurs];
        if (lots[t] >= 0) {
            QVERIFY2(r.gains[t] == qint64(r.comptes[t]) * lots[t] && parFacteur[0] == r.comptes[t],
                qPrintable(QStringLiteral("%1: %2 won by %3 lines, not %4 each")
                               .arg(nom)
                               .arg(r.gains[t])
                               .arg(r.comptes[t])
                               .arg(lots[t])));
        } else {
            qint64 attendu = 0;
            std::vector<std::uint64_t> observes;
            std::vector<double> attendus;
            int poids = 0;
            for (const Facteur& f : cotes)
                poids += f.poids;
            for (std::size_t f = 0; f < facteurs; ++f) {
                attendu
                    += qint64(parFacteur[f]) * format.paliers[qsizetype(t)].lot.montant * cotes[qsizetype(f)].facteur;
                observes.push_back(parFacteur[f]);
                attendus.push_back(double(r.comptes[t]) * cotes[qsizetype(f)].poids / poids);
            }
            QVERIFY2(r.gains[t] == attendu,
                qPrintable(QStringLiteral("%1: %2 won, not %3").arg(nom).arg(r.gains[t]).arg(attendu)));
            const QString ecart = ecartALaLoi(observes, attendus);
            QVERIFY2(ecart.isEmpty(), qPrintable(QStringLiteral("%1, its factors: %2").arg(nom, ecart)));
        }
        gagne += r.gains[t];

        // The exact law's value of a win, against what the run paid on
        // average: equal for a fixed prize, within four standard errors of
        // a factor's spread otherwise.
        const double exacte = Exact::decimal(Cotes::valeur(format, int(t), { jackpot, option, {} }), 6, QLocale::c()).toDouble();
        const double moyenne = double(r.gains[t]) / double(r.comptes[t]);
        double ecartType = 0;
        if (lots[t] < 0) {
            double poids = 0, m1 = 0, m2 = 0;
            for (const Facteur& f : cotes) {
                poids += f.poids;
                m1 += f.poids * f.facteur;
                m2 += f.poids * double(f.facteur) * f.facteur;
            }
            ecartType = format.paliers[qsizetype(t)].lot.montant * std::sqrt(m2 / poids - (m1 / poids) * (m1 / poids));
        }
        QVERIFY2(std::abs(moyenne - exacte) <= 4 * ecartType / std::sqrt(double(r.comptes[t])) + 1e-6,
            qPrintable(QStringLiteral("%1: %2 paid a win on average, the law says %3").arg(format.paliers[qsizetype(t)].nom.en).arg(moyenne).arg(exacte)));
    }
    QCOMPARE(r.gains.back(), 0);
    QCOMPARE(r.gagne, gagne);
}

// The kernel alone, draw by draw, as the lifetimes use it: the draws, quick
// picks and factors of the engine's first chunk, and each line's money in
// each draw adding up to what the engine won.
void MoteurTest::noyauSeul()
{
    Moteur::Demande d = demande(cinqSur69(), { Choix { { 1, 17, 33, 64, 69 }, { 26 } }, std::nullopt }, 0, 2024, 1);
    d.option = true;
    d.tirages = Moteur::tailleTranche(d.lignes.size());
    const Moteur::Resultat moteur = Moteur::jouer(d);

    const Moteur::Plan plan(d);
    const Noyau::Regles& regles = plan.regles();
    qint64 gagne = 0;
    std::vector<std::uint64_t> comptes(moteur.comptes.size());
    Noyau::selonForme(regles, [&]<class F>() {
        std::vector<Noyau::Ligne<F>> lignes;
        for (const auto& l : plan.lignes())
            lignes.push_back(Noyau::ligne<F>(l));
        Noyau::Generateur g = Noyau::flux(d.graine, 0);
        Noyau::Sortie<F> sortie;
        for (std::uint64_t i = 0; i < d.tirages; ++i) {
            Noyau::tirer(regles, g, sortie);
            for (Noyau::Ligne<F>& ligne : lignes) {
                Noyau::choisir(regles, g, ligne);
                const Noyau::Gain gain = Noyau::jouer(regles, g, sortie, ligne);
                ++comptes[std::size_t(gain.palier)];
                gagne += Noyau::montant(regles, gain);
            }
        }
    });
    QCOMPARE(comptes, moteur.comptes);
    QCOMPARE(gagne, moteur.gagne);
    QVERIFY(gagne > 0);
}

// Money past 64 bits is a failure of the run, raised to the caller that
// reads the result, never a wrapped figure.
void MoteurTest::depassement()
{
    Format f = petit();
    f.paliers[4].lot = fixe(std::numeric_limits<qint64>::max() / 1000);
    try {
        Moteur::jouer(demande(f, auHasard(2), 100'000, 3));
        QFAIL("no failure");
    } catch (const Echec& echec) {
        QCOMPARE(echec.numero(), Erreurs::Depassement);
    }
}

void MoteurTest::refusees_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<Lignes>("lignes");
    QTest::addColumn<bool>("option");
    QTest::addColumn<std::optional<qint64>>("jackpot");
    QTest::addColumn<quint64>("tirages");
    QTest::addColumn<unsigned>("threads");
    const Lignes une = auHasard(1);
    const auto avec = [](std::function<void(Format&)> changer) {
        Format f = petit();
        f.lignesParPartie = 1;
        changer(f);
        return f;
    };
    const auto rien = std::optional<qint64>();
    QTest::newRow("a drum of 128") << avec([](Format& f) { f.principal.taille = 128; }) << une << false << rien
                                   << quint64(1) << 0u;
    QTest::newRow("more balls than the drum")
        << avec([](Format& f) { f.bonus = 8; }) << une << false << rien << quint64(1) << 0u;
    QTest::newRow("no ball drawn") << avec([](Format& f) { f.principal.tires = 0; }) << une << false << rien
                                   << quint64(1) << 0u;
    QTest::newRow("more picks than numbers")
        << avec([](Format& f) { f.second->choisis = 4; }) << une << false << rien << quint64(1) << 0u;
    QTest::newRow("a digit of no value") << avec([](Format& f) { f.chiffre->taille = 0; }) << une << false << rien
                                         << quint64(1) << 0u;
    QTest::newRow("no tier") << avec([](Format& f) { f.paliers.clear(); }) << une << false << rien << quint64(1) << 0u;
    QTest::newRow("a negative prize") << avec([](Format& f) { f.paliers[1].lot.montant = -1; }) << une << false << rien
                                      << quint64(1) << 0u;
    QTest::newRow("a multiplier without odds")
        << avec([](Format& f) { f.multiplicateur = Multiplicateur {}; }) << une << false << rien << quint64(1) << 0u;
    QTest::newRow("a factor of no weight") << avec([](Format& f) {
        f.multiplicateur = multiplicateur(0, { { 2, 0 } });
    }) << une << false << rien << quint64(1)
                                           << 0u;
    QTest::newRow("an add-on the format lacks") << avec([](Format&) {}) << une << true << rien << quint64(1) << 0u;
    QTest::newRow("a negative jackpot") << avec([](Format&) {}) << une << false << std::optional<qint64>(-5)
                                        << quint64(1) << 0u;
    QTest::newRow("a pick out of the drum")
        << avec([](Format&) {}) << Lignes { Choix { { 1, 2, 11 }, { 1 } } } << false << rien << quint64(1) << 0u;
    QTest::newRow("a pick twice") << avec([](Format&) {}) << Lignes { Choix { { 1, 2, 2 }, { 1 } } } << false << rien
                                  << quint64(1) << 0u;
    QTest::newRow("too few picks") << avec([](Format&) {}) << Lignes { Choix { { 1, 2 }, { 1 } } } << false << rien
                                   << quint64(1) << 0u;
    QTest::newRow("no pick in the second drum")
        << avec([](Format&) {}) << Lignes { Choix { { 1, 2, 3 }, {} } } << false << rien << quint64(1) << 0u;
    QTest::newRow("picks for a second drum it lacks")
        << septSur49() << Lignes { Choix { { 1, 2, 3, 4, 5, 6, 7 }, { 1 } } } << false << rien << quint64(1) << 0u;
    QTest::newRow("no line") << avec([](Format&) {}) << Lignes {} << false << rien << quint64(1) << 0u;
    QTest::newRow("lines that are not whole plays") << petit() << auHasard(3) << false << rien << quint64(1) << 0u;
    QTest::newRow("too many lines") << avec([](Format&) {}) << auHasard(int(Moteur::LignesMax) + 1) << false << rien
                                    << quint64(1) << 0u;
    QTest::newRow("too many draws") << avec([](Format&) {}) << une << false << rien << quint64(Moteur::TiragesMax + 1)
                                    << 0u;
    QTest::newRow("too many threads") << avec([](Format&) {}) << une << false << rien << quint64(1)
                                      << Moteur::ThreadsMax + 1;
}

// A run the engine cannot play is refused before anything starts.
void MoteurTest::refusees()
{
    QFETCH(Format, format);
    QFETCH(Lignes, lignes);
    QFETCH(bool, option);
    QFETCH(std::optional<qint64>, jackpot);
    QFETCH(quint64, tirages);
    QFETCH(unsigned, threads);
    Moteur::Demande d = demande(format, lignes, tirages, 1, threads);
    d.option = option;
    d.jackpot = jackpot;
    Moteur::Execution execution;
    try {
        execution.lancer(d);
        QFAIL("run started");
    } catch (const Echec& echec) {
        QCOMPARE(echec.numero(), Erreurs::AppelIncorrect);
    }
    QVERIFY(execution.fini());
    QCOMPARE(execution.total(), 0u);
}

// A run stopped half way holds whole chunks only: what it counted and what
// it cost add up.
void MoteurTest::arretEnCours()
{
    Moteur::Execution execution;
    execution.lancer(demande(cinqSur69(), auHasard(3), Moteur::TiragesMax, 7, 2));
    QTRY_VERIFY(execution.fait() > 0);
    execution.arreter();
    execution.attendre();
    QVERIFY(execution.fini());
    const Moteur::Resultat r = execution.resultat();
    QCOMPARE(r.tirages, execution.fait());
    QVERIFY(r.tirages < Moteur::TiragesMax);
    QCOMPARE(r.tirages % Moteur::tailleTranche(3), 0u);
    QCOMPARE(somme(r.comptes), r.tirages * 3);
    QCOMPARE(r.depense, qint64(r.tirages) * 3 * 200);
}

QTEST_GUILESS_MAIN(MoteurTest)
void MoteurTest::loiDesFormatsLivres_data()
{
    QTest::addColumn<Format>("format");
    for (const Format& f : formatsLivres())
        QTest::newRow(qPrintable(f.id)) << f;
}

// Ten million lines of every shipped format: each tier's count within what
// its exact law allows.
void MoteurTest::loiDesFormatsLivres()
{
    QFETCH(Format, format);
    const Lignes lignes = unePartie(format);
    const std::uint64_t tirages = DixMillions / lignes.size();
    const Moteur::Resultat r = Moteur::jouer(demande(format, lignes, tirages, 0xF0'4D'A7'5ull));
    // Every line plays every round of a draw.
    const std::uint64_t jouees = tirages * lignes.size() * std::uint64_t(format.manches);
    QCOMPARE(somme(r.comptes), jouees);
    std::vector<double> attendus;
    for (double p : partsExactes(format))
        attendus.push_back(p * double(jouees));
    const QString ecart = ecartALaLoi(r.comptes, attendus);
    QVERIFY2(ecart.isEmpty(), qPrintable(ecart));
}

// Every shipped format, a seed: the same counts, first draws and money on
// one thread, two and eight.
void MoteurTest::formatsLivresMemesComptes()
{
    for (const Format& f : formatsLivres()) {
        Lignes lignes = unePartie(f);
        lignes.insert(lignes.end(), std::size_t(f.lignesParPartie), std::nullopt);
        Moteur::Demande d = demande(f, lignes, 5 * Moteur::tailleTranche(lignes.size()) + 17, 2026, 1);
        const Moteur::Resultat seul = Moteur::jouer(d);
        QVERIFY2(seul.gagne > 0 || !f.avecArgent(), qPrintable(f.id));
        for (unsigned threads : { 2u, 8u }) {
            d.threads = threads;
            QVERIFY2(Moteur::jouer(d) == seul, qPrintable(QStringLiteral("%1, %2 threads").arg(f.id).arg(threads)));
        }
    }
}

#include "moteur_test.moc"
