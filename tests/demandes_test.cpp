// The one check of what a player asks of the engine: each request and its
// verdict, with the figures that tell what is wrong.
#include "engine/Demandes.h"
#include "lottery/Catalogue.h"
#include "tests/support/Dossiers.h"
#include "tests/support/Suite.h"

#include <QTest>

#include <functional>

Q_DECLARE_METATYPE(Demandes::Faute)
Q_DECLARE_METATYPE(std::vector<qint64>)

class DemandesTest : public Suite {
    Q_OBJECT
private slots:
    void verdicts_data();
    void verdicts();
};

namespace {

using Demandes::Faute;
using Verification = std::function<Demandes::Verdict(const Format&)>;

// Looks a format up by id in a catalogue built once, on first call, from the source folder with
// "/nonexistent" as its second folder, and hands back a reference into it. An id the catalogue
// lacks stops the whole run with qFatal instead of failing one row.
const Format& format(const QString& id)
{
    static const Catalogue catalogue(Dossiers::dossierSource(), QStringLiteral("/nonexistent"));
    const Format* f = catalogue.trouver(id);
    if (!f)
        qFatal("no built-in format %s", qPrintable(id));
    return *f;
}

} // namespace

// Declared after the alias in the anonymous namespace so that Verification can be a column of the
// data table and be read back by QFETCH.
Q_DECLARE_METATYPE(Verification)

void DemandesTest::verdicts_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<Verification>("verification");
    QTest::addColumn<Faute>("faute");
    QTest::addColumn<std::vector<qint64>>("figures");
    using V = Verification;
    using F = std::vector<qint64>;
    // Captures the picks by copy, so each row's callable keeps its own numbers after the table is
    // built. The flag says whether a second drum is given: "no stars" passes no second numbers
    // with false and expects SecondManquant with the figure 2.
    const auto ligne = [](std::vector<int> p, std::vector<int> s, bool avecSecond) {
        return V([=](const Format& f) { return Demandes::ligne(f, { p, s }, avecSecond); });
    };
    QTest::newRow("a whole line") << "euromillions" << ligne({ 1, 2, 3, 4, 5 }, { 1, 12 }, true) << Faute::Aucune << F {};
    // The figures read as what was given, then what the format asks for. Four numbers where the
    // row expects five gives { 4, 5 }.
    QTest::newRow("four numbers of five") << "euromillions" << ligne({ 1, 2, 3, 4 }, { 1, 2 }, true) << Faute::NumerosCompte << F { 4, 5 };
    QTest::newRow("a number past the drum") << "euromillions" << ligne({ 1, 2, 3, 4, 51 }, { 1, 2 }, true) << Faute::NumerosBornes << F { 51, 50 };
    QTest::newRow("a number twice") << "euromillions" << ligne({ 1, 2, 3, 4, 4 }, { 1, 2 }, true) << Faute::NumerosDouble << F { 4 };
    QTest::newRow("a star past its drum") << "euromillions" << ligne({ 1, 2, 3, 4, 5 }, { 1, 13 }, true) << Faute::NumerosBornes << F { 13, 12 };
    QTest::newRow("no stars") << "euromillions" << ligne({ 1, 2, 3, 4, 5 }, {}, false) << Faute::SecondManquant << F { 2 };
    QTest::newRow("a second drum the format lacks") << "uk-lotto" << ligne({ 1, 2, 3, 4, 5, 6 }, { 1 }, true) << Faute::SansSecond << F {};
    QTest::newRow("lines") << "lotto-max" << V([](const Format& f) { return Demandes::lignes(f, 6, 2); }) << Faute::Aucune << F {};
    QTest::newRow("no line") << "euromillions" << V([](const Format& f) { return Demandes::lignes(f, 0); }) << Faute::Lignes << F { 0, 10000 };
    QTest::newRow("too many lines") << "euromillions" << V([](const Format& f) { return Demandes::lignes(f, 10001); }) << Faute::Lignes << F { 10001, 10000 };
    QTest::newRow("part of a play") << "lotto-max" << V([](const Format& f) { return Demandes::lignes(f, 4); }) << Faute::LignesParPartie << F { 4, 3 };
    QTest::newRow("more picks than lines") << "euromillions" << V([](const Format& f) { return Demandes::lignes(f, 1, 2); }) << Faute::ChoixTrop << F { 2, 1 };
    QTest::newRow("twice a day") << "euromillions" << V([](const Format&) { return Demandes::parSemaine(14); }) << Faute::Aucune << F {};
    QTest::newRow("more than twice a day") << "euromillions" << V([](const Format&) { return Demandes::parSemaine(15); }) << Faute::ParSemaine << F { 15, 14 };
    QTest::newRow("years to draws") << "euromillions" << V([](const Format&) {
        std::uint64_t t = 0;
        // Fifty years at two draws a week should give 50 × 2 × 52 = 5200 draws. Any other count is
        // turned into a Tirages verdict carrying it, so the fault comparison fails and shows the
        // count.
        const Demandes::Verdict v = Demandes::annees(50, 2, Vies::TiragesMax, t);
        return t == 5200 ? v : Demandes::Verdict { Faute::Tirages, { qint64(t) } };
    }) << Faute::Aucune << F {};
    QTest::newRow("years past a lifetime") << "euromillions" << V([](const Format&) {
        std::uint64_t t = 0;
        return Demandes::annees(1000, 2, Vies::TiragesMax, t);
    }) << Faute::Tirages << F { 104000, 100000 };
    QTest::newRow("no year") << "euromillions" << V([](const Format&) {
        std::uint64_t t = 0;
        return Demandes::annees(0, 2, Vies::TiragesMax, t);
    }) << Faute::Annees << F { 0, 10000 };
    QTest::newRow("a wheel of seven") << "euromillions" << V([](const Format& f) { return Demandes::roue(f, 7); }) << Faute::Aucune << F {};
    QTest::newRow("a wheel shorter than a line") << "euromillions" << V([](const Format& f) { return Demandes::roue(f, 4); }) << Faute::Roue << F { 4, 5, 50, 10000, 1 };
    QTest::newRow("a wheel of too many lines") << "euromillions" << V([](const Format& f) { return Demandes::roue(f, 30); }) << Faute::Roue << F { 30, 5, 50, 10000, 1 };
    QTest::newRow("a share") << "euromillions" << V([](const Format&) { return Demandes::part(3, 7); }) << Faute::Aucune << F {};
    QTest::newRow("a share above the group's") << "euromillions" << V([](const Format&) { return Demandes::part(5, 4); }) << Faute::Part << F { 5, 4, 1000000 };
    QTest::newRow("no lifetime") << "euromillions" << V([](const Format&) { return Demandes::vies(0); }) << Faute::Vies << F { 0, 1000000 };
    QTest::newRow("a jackpot of a game without one") << "classic" << V([](const Format& f) { return Demandes::jackpot(f); }) << Faute::SansJackpot << F {};
    QTest::newRow("an add-on of a format without one") << "euromillions" << V([](const Format& f) { return Demandes::option(f); }) << Faute::SansOption << F {};
    // Same format and first figure as the row below, which differs only in the second value. This
    // row expects acceptance and the next expects a Depense refusal carrying both values.
    QTest::newRow("spending within 64 bits") << "powerball" << V([](const Format& f) { return Demandes::depense(f, 10'000'000'000, 10'000, true); })
                                             << Faute::Aucune << F {};
    QTest::newRow("spending past 64 bits") << "powerball" << V([](const Format& f) { return Demandes::depense(f, 10'000'000'000, 10'000'000, true); })
                                           << Faute::Depense << F { 10'000'000'000, 10'000'000 };
}

void DemandesTest::verdicts()
{
    QFETCH(QString, id);
    QFETCH(Verification, verification);
    QFETCH(Faute, faute);
    QFETCH(std::vector<qint64>, figures);
    // Every row looks up its format, even when its callable ignores it, so a wrong id in any row
    // stops the run.
    const Demandes::Verdict v = verification(format(id));
    // Compared as integers, so a mismatch prints two numbers without a printer for the enum.
    QCOMPARE(int(v.faute), int(faute));
    QCOMPARE(v.accepte(), faute == Faute::Aucune);
    // Accepted rows list empty figures, but those are never compared. Only a refusal's figures are
    // checked, element by element and in order.
    if (!v.accepte())
        QCOMPARE(v.figures, figures);
}

// The checks build no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(DemandesTest)
#include "demandes_test.moc"
