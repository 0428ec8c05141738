#include "base/Echec.h"
#include "lottery/Catalogue.h"
#include "lottery/Cotes.h"
#include "engine/Vies.h"
#include "tests/support/Suite.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <set>

class ViesTest : public Suite {
    Q_OBJECT
private slots:
    void initTestCase();
    void loiDuNetEtDesPaliers_data();
    void loiDuNetEtDesPaliers();
    void memesViesQuelQueSoitLeNombreDeThreads_data();
    void memesViesQuelQueSoitLeNombreDeThreads();
    void part_data();
    void part();
    void syndicat();
    void roue();
    void lignesFixesEnsemble();
    void refusees_data();
    void refusees();
    void arretEnCours();

private:
    QList<Format> m_formats;
    const Format& format(const char* id) const;
};

namespace {

using Lignes = std::vector<std::optional<Moteur::Choix>>;
using Table = Cotes::Table;

double enDouble(const Exact::Fraction& f)
{
    const auto d = [](Exact::Entier n) { return double(std::uint64_t(n >> 64)) * 0x1p64 + double(std::uint64_t(n)); };
    return d(f.numerateur()) / d(f.denominateur());
}

Vies::Demande demande(const Format& f, Lignes lignes, std::uint64_t tirages, std::uint64_t vies, std::uint64_t graine)
{
    Vies::Demande d;
    d.habitude.format = f;
    d.habitude.lignes = std::move(lignes);
    d.habitude.tirages = tirages;
    d.habitude.parSemaine = 2;
    d.vies = vies;
    d.graine = graine;
    return d;
}

Lignes auHasard(int n)
{
    return Lignes(std::size_t(n), std::nullopt);
}

Lignes fixe(std::vector<int> principal, std::vector<int> second = {})
{
    return { Moteur::Choix { std::move(principal), std::move(second) } };
}

} // namespace

Q_DECLARE_METATYPE(Vies::Demande)
Q_DECLARE_METATYPE(Lignes)

void ViesTest::initTestCase()
{
    const QTemporaryDir joueur;
    const Catalogue catalogue(QStringLiteral(VOBI_DOSSIER_SOURCE), joueur.path());
    QVERIFY(catalogue.refus().isEmpty());
    m_formats = catalogue.formats();
}

const Format& ViesTest::format(const char* id) const
{
    for (const Format& f : m_formats) {
        if (f.id == QLatin1String(id))
            return f;
    }
    qFatal("no format %s", id);
}

void ViesTest::loiDuNetEtDesPaliers_data()
{
    QTest::addColumn<Lignes>("lignes");
    QTest::newRow("one fixed line") << fixe({ 3, 11, 19, 27, 35, 43 });
    // Played by their tier alone: the count of winners a draw and their tiers.
    QTest::newRow("twenty quick picks") << auHasard(20);
}

// A hundred thousand lifetimes of lines twice a week for a year, every
// prize fixed: the mean net within five standard errors of the exact
// expectation, and each tier's share of lifetimes within five standard
// errors of 1 - (1 - p)^n. The standard errors come from the exact law, so
// that a rare large prize missing from the sample cannot shrink them.
void ViesTest::loiDuNetEtDesPaliers()
{
    QFETCH(Lignes, lignes);
    constexpr std::uint64_t NombreVies = 100'000, Tirages = 104;
    const auto n = double(lignes.size());
    Vies::Demande d = demande(format("uk-lotto"), lignes, Tirages, NombreVies, 24);
    d.habitude.jackpot = 200'000'000;
    const Vies::Resultat r = Vies::jouer(d);
    QCOMPARE(r.vies, NombreVies);
    QVERIFY(!r.annule);
    QCOMPARE(r.nets.size(), std::size_t(NombreVies));
    QCOMPARE(r.depense, qint64(Tirages) * 200 * qint64(lignes.size()));

    Cotes::Reglages reglages;
    reglages.jackpot = d.habitude.jackpot;
    const Cotes::Table table = Cotes::calculer(d.habitude.format);
    double moyenne = 0, carres = 0;
    for (qsizetype t = 0; t < table.paliers.size(); ++t) {
        const double p = enDouble(table.paliers[t]);
        const double v = enDouble(Cotes::valeur(d.habitude.format, int(t), reglages));
        moyenne += p * v;
        carres += p * v * v;
    }
    // Two rounds a draw, each paid by the same law.
    const double manches = d.habitude.format.manches;
    const double attendu = double(Tirages) * n * (manches * moyenne - 200);
    const double erreur = std::sqrt(double(Tirages) * manches * n * (carres - moyenne * moyenne) / double(NombreVies));
    QVERIFY2(std::abs(r.moyenneReelle - attendu) <= 5 * erreur,
        qPrintable(QStringLiteral("mean %1, expected %2, standard error %3").arg(r.moyenneReelle).arg(attendu).arg(erreur)));
    QVERIFY(std::abs(r.attendu - attendu) < 1e-6 * std::abs(attendu));
    QCOMPARE(r.moyenne, qint64(std::llround(r.moyenneReelle)));
    QVERIFY(r.pire <= r.p5 && r.p5 <= r.mediane && r.mediane <= r.p95 && r.p95 <= r.meilleur);
    QCOMPARE(r.pire, r.nets.front());
    QVERIFY(r.devant > 0 && r.devant < NombreVies);

    QCOMPARE(r.paliers.size(), std::size_t(table.paliers.size()));
    for (std::size_t t = 0; t < r.paliers.size(); ++t) {
        const Vies::PalierVie& p = r.paliers[t];
        const double q = enDouble(table.paliers[qsizetype(t)]);
        const double part = 1 - std::pow(1 - q, double(Tirages) * manches * n);
        const double observee = double(p.atteintes) / double(NombreVies);
        QVERIFY2(std::abs(observee - part) <= 5 * std::sqrt(part * (1 - part) / double(NombreVies)),
            qPrintable(QStringLiteral("tier %1: %2 met, %3 expected").arg(t).arg(observee).arg(part)));
        QVERIFY(std::abs(p.partAttendue - part) < 1e-9);
        // Waits count draws, each of its rounds.
        const double qd = -std::expm1(manches * n * std::log1p(-q));
        QVERIFY(std::abs(*p.attenteMoyenne * qd - 1) < 1e-9);
        // The exact median wait: the first draw by which half would have met it.
        const std::uint64_t m = *p.attenteMediane;
        QVERIFY(1 - std::pow(1 - qd, double(m)) >= 0.5 && (m == 1 || 1 - std::pow(1 - qd, double(m - 1)) < 0.5));
        if (part > 0.7)
            QVERIFY2(p.medianeSimulee && std::llabs(qint64(*p.medianeSimulee) - qint64(m)) <= 1,
                qPrintable(QStringLiteral("tier %1: simulated median %2, exact %3").arg(t).arg(p.medianeSimulee.value_or(0)).arg(m)));
        if (part < 0.4)
            QVERIFY(!p.medianeSimulee);
    }
    QVERIFY(!r.approche);

    // The sample paths end on their lifetime's net, and never fall below
    // what the lifetime spent so far.
    QCOMPARE(r.chemins.size(), Vies::Chemins);
    QCOMPARE(r.points.size(), std::size_t(Tirages));
    for (const std::vector<qint64>& chemin : r.chemins) {
        QCOMPARE(chemin.size(), r.points.size());
        for (std::size_t i = 0; i < chemin.size(); ++i)
            QVERIFY(chemin[i] >= -200 * qint64(lignes.size()) * qint64(r.points[i]));
        QVERIFY(std::binary_search(r.nets.cbegin(), r.nets.cend(), chemin.back()));
    }
}

void ViesTest::memesViesQuelQueSoitLeNombreDeThreads_data()
{
    QTest::addColumn<Vies::Demande>("demande");
    QTest::newRow("fixed line, one drum and a bonus")
        << demande(format("uk-lotto"), fixe({ 1, 2, 3, 4, 5, 6 }), 520, 3'000, 7);
    Vies::Demande powerPlay = demande(format("powerball"), auHasard(2), 156, 2'000, 8);
    powerPlay.habitude.option = true;
    QTest::newRow("quick picks, two drums, add-on") << powerPlay;
    QTest::newRow("6 of 90, 128-bit masks") << demande(format("superenalotto"), auHasard(1), 300, 2'000, 9);
}

// The same seed gives the same lifetimes with 1, 2 and 8 threads.
void ViesTest::memesViesQuelQueSoitLeNombreDeThreads()
{
    QFETCH(Vies::Demande, demande);
    demande.threads = 1;
    const Vies::Resultat un = Vies::jouer(demande);
    for (unsigned threads : { 2u, 8u }) {
        demande.threads = threads;
        const Vies::Resultat autre = Vies::jouer(demande);
        QVERIFY(autre.nets == un.nets);
        QVERIFY(autre.chemins == un.chemins);
        for (std::size_t t = 0; t < un.paliers.size(); ++t) {
            QCOMPARE(autre.paliers[t].atteintes, un.paliers[t].atteintes);
            QCOMPARE(autre.paliers[t].medianeSimulee, un.paliers[t].medianeSimulee);
        }
    }
    // Another seed gives other lifetimes.
    demande.graine += 1;
    QVERIFY(Vies::jouer(demande).nets != un.nets);
}

void ViesTest::part_data()
{
    QTest::addColumn<qint64>("groupe");
    QTest::addColumn<int>("parts");
    QTest::addColumn<int>("partsGroupe");
    QTest::addColumn<qint64>("attendu");
    QTest::newRow("alone") << qint64(-1234) << 1 << 1 << qint64(-1234);
    QTest::newRow("whole") << qint64(-1200) << 1 << 4 << qint64(-300);
    QTest::newRow("down") << qint64(1001) << 1 << 4 << qint64(250);
    QTest::newRow("half up, away from zero") << qint64(2) << 1 << 4 << qint64(1);
    QTest::newRow("half down, away from zero") << qint64(-2) << 1 << 4 << qint64(-1);
    QTest::newRow("loss rounds") << qint64(-7) << 1 << 4 << qint64(-2);
    QTest::newRow("several shares") << qint64(1000) << 2 << 3 << qint64(667);
    QTest::newRow("large") << qint64(4'000'000'000'000'000'000) << 3 << 7 << qint64(1'714'285'714'285'714'286);
}

void ViesTest::part()
{
    QFETCH(qint64, groupe);
    QFETCH(int, parts);
    QFETCH(int, partsGroupe);
    QFETCH(qint64, attendu);
    QCOMPARE(Vies::part(groupe, parts, partsGroupe), attendu);
}

// A share of a group's lines: the group spends its lines' price, the player
// their part of it, and each lifetime's net is their part of the group's.
void ViesTest::syndicat()
{
    Lignes lignes;
    for (int i = 0; i < 5; ++i)
        lignes.push_back(Moteur::Choix { { 1 + i, 10 + i, 20 + i, 30 + i, 40 + i, 50 + i }, {} });
    Vies::Demande d = demande(format("uk-lotto"), lignes, 104, 2'000, 3);
    const Vies::Resultat groupe = Vies::jouer(d);
    d.habitude.parts = 2;
    d.habitude.partsGroupe = 7;
    const Vies::Resultat joueur = Vies::jouer(d);
    QCOMPARE(groupe.depenseGroupe, qint64(104) * 5 * 200);
    QCOMPARE(joueur.depenseGroupe, groupe.depenseGroupe);
    QCOMPARE(groupe.depense, groupe.depenseGroupe);
    QCOMPARE(joueur.depense, qint64(29714));  // 104,000 x 2 / 7 = 29,714.29
    QCOMPARE(joueur.nets.size(), groupe.nets.size());
    for (std::size_t v = 0; v < groupe.nets.size(); ++v)
        QCOMPARE(joueur.nets[v], Vies::part(groupe.nets[v], 2, 7));
    QCOMPARE(joueur.devant, groupe.devant);
    QVERIFY(std::abs(joueur.attendu - groupe.attendu * 2 / 7) < 1e-6 * std::abs(groupe.attendu));
    QVERIFY(std::abs(joueur.moyenneReelle - groupe.moyenneReelle * 2 / 7) < 1e-6 * std::abs(groupe.moyenneReelle));
    for (std::size_t i = 0; i < groupe.chemins.size(); ++i)
        QCOMPARE(joueur.chemins[i].back(), Vies::part(groupe.chemins[i].back(), 2, 7));
    // Several fixed lines only come close to independent ones.
    QVERIFY(groupe.approche);
}

// A full wheel: every combination of the picks once, with the second drum's
// picks on each line; its lines cost what as many lines cost.
void ViesTest::roue()
{
    const Format& f = format("euromillions");
    const std::vector<int> numeros = { 4, 8, 15, 16, 23, 42, 7 };
    const std::vector<Moteur::Choix> lignes = Vies::roue(f, numeros, { 2, 11 });
    QCOMPARE(lignes.size(), std::size_t(21));
    QCOMPARE(Vies::lignesRoue(f, 7), 21u);
    std::set<std::vector<int>> vues;
    for (const Moteur::Choix& c : lignes) {
        QCOMPARE(c.principal.size(), std::size_t(5));
        QCOMPARE(std::set<int>(c.principal.cbegin(), c.principal.cend()).size(), std::size_t(5));
        for (int n : c.principal)
            QVERIFY(std::find(numeros.cbegin(), numeros.cend(), n) != numeros.cend());
        QCOMPARE(c.second, std::vector<int>({ 2, 11 }));
        vues.insert(c.principal);
    }
    QCOMPARE(vues.size(), lignes.size());

    const Vies::Resultat r
        = Vies::jouer(demande(f, Lignes(lignes.cbegin(), lignes.cend()), 52, 200, 5));
    QCOMPARE(r.lignes, std::size_t(21));
    QCOMPARE(r.depense, qint64(52) * 21 * f.prix);
    QCOMPARE(Vies::roue(f, { 1, 2, 3, 4, 5 }).size(), std::size_t(1));
}

// Fixed lines of one draw meet the tiers together: the same line twice
// meets each tier exactly as often as once; a wheel's lifetimes meet each
// tier as the exact chance of any of its lines says, within five standard
// errors.
void ViesTest::lignesFixesEnsemble()
{
    const Format& euro = format("euromillions");
    const Table table = Cotes::calculer(euro);
    const Moteur::Choix ligne { { 3, 11, 19, 27, 35 }, { 2, 9 } };
    const Vies::Resultat deux = Vies::jouer(demande(euro, { ligne, ligne }, 10, 10, 1));
    QVERIFY(!deux.approche);
    for (std::size_t t = 0; t < deux.paliers.size(); ++t) {
        const double p = enDouble(table.paliers[qsizetype(t)]);
        QVERIFY2(std::abs(deux.paliers[t].parTirage - p) < 1e-9 * p, qPrintable(QString::number(t)));
    }

    constexpr std::uint64_t NombreVies = 20'000, Tirages = 52;
    const std::vector<Moteur::Choix> roue = Vies::roue(euro, { 4, 8, 15, 16, 23, 42, 7 }, { 1, 2 });
    const Vies::Resultat r = Vies::jouer(demande(euro, Lignes(roue.cbegin(), roue.cend()), Tirages, NombreVies, 2));
    QVERIFY(!r.approche);
    for (std::size_t t = 0; t < r.paliers.size(); ++t) {
        const double attendue = r.paliers[t].partAttendue;
        const double observee = double(r.paliers[t].atteintes) / double(NombreVies);
        QVERIFY2(std::abs(observee - attendue) <= 5 * std::sqrt(attendue * (1 - attendue) / double(NombreVies)) + 1e-12,
            qPrintable(QStringLiteral("tier %1: %2 met, %3 expected").arg(t).arg(observee).arg(attendue)));
    }
}

void ViesTest::refusees_data()
{
    QTest::addColumn<Vies::Demande>("demande");
    const Format& uk = format("uk-lotto");
    QTest::newRow("no lifetime") << demande(uk, auHasard(1), 10, 0, 1);
    QTest::newRow("too many lifetimes") << demande(uk, auHasard(1), 10, Vies::ViesMax + 1, 1);
    QTest::newRow("no draw") << demande(uk, auHasard(1), 0, 10, 1);
    QTest::newRow("too many draws") << demande(uk, auHasard(1), Vies::TiragesMax + 1, 10, 1);
    QTest::newRow("bad picks") << demande(uk, fixe({ 1, 2, 3, 4, 5, 60 }), 10, 10, 1);
    Vies::Demande parts = demande(uk, auHasard(1), 10, 10, 1);
    parts.habitude.parts = 3;
    parts.habitude.partsGroupe = 2;
    QTest::newRow("more shares than the group's") << parts;
    parts.habitude.parts = 0;
    QTest::newRow("no share") << parts;
}

void ViesTest::refusees()
{
    QFETCH(Vies::Demande, demande);
    QVERIFY_THROWS_EXCEPTION(Echec, Vies::jouer(demande));
}

// Told to stop, the workers stop within their chunk and the result holds the
// lifetimes played to their end.
void ViesTest::arretEnCours()
{
    Vies::Execution execution;
    execution.lancer(demande(format("euromillions"), auHasard(2), Vies::TiragesMax, Vies::ViesMax, 11));
    QTRY_VERIFY(execution.fait() > 0);
    execution.arreter();
    execution.attendre();
    QVERIFY(execution.fini());
    const Vies::Resultat r = execution.resultat();
    QVERIFY(r.annule);
    QVERIFY(r.vies > 0 && r.vies < Vies::ViesMax);
    QCOMPARE(r.vies, execution.fait());
    QCOMPARE(r.nets.size(), std::size_t(r.vies));
}

QTEST_GUILESS_MAIN(ViesTest)
#include "vies_test.moc"
