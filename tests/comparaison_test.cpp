#include "lottery/Catalogue.h"
#include "engine/Comparaison.h"
#include "tests/support/Suite.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

class ComparaisonTest : public Suite {
    Q_OBJECT
private slots:
    void initTestCase();
    void memeBudget_data();
    void memeBudget();
    void roue_data();
    void roue();
    void pertesFixesInchangees();
    void pertesAvecCagnottes();

private:
    QList<Format> m_formats;
    const Format& format(const QString& id) const;
    Vies::Habitude habitude(const QString& id, int lignes, int parSemaine, bool option = false) const;
};

void ComparaisonTest::initTestCase()
{
    const QTemporaryDir joueur;
    const Catalogue catalogue(QStringLiteral(VOBI_DOSSIER_SOURCE), joueur.path());
    QVERIFY(catalogue.refus().isEmpty());
    m_formats = catalogue.formats();
}

const Format& ComparaisonTest::format(const QString& id) const
{
    for (const Format& f : m_formats) {
        if (f.id == id)
            return f;
    }
    qFatal("no format %s", qPrintable(id));
}

Vies::Habitude ComparaisonTest::habitude(const QString& id, int lignes, int parSemaine, bool option) const
{
    Vies::Habitude h;
    h.format = format(id);
    h.lignes.assign(std::size_t(lignes * h.format.lignesParPartie), std::nullopt);
    h.parSemaine = parSemaine;
    h.tirages = Vies::tirages(2, parSemaine);
    h.option = option;
    return h;
}

void ComparaisonTest::memeBudget_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("lignes");
    QTest::addColumn<int>("parSemaine");
    QTest::addColumn<bool>("option");
    QTest::addColumn<QList<int>>("sortes");
    // Those whose money a year is the base's to the cent.
    QTest::addColumn<QList<int>>("exactes");
    const auto s = [](std::initializer_list<Comparaison::Sorte> l) {
        QList<int> r;
        for (auto x : l)
            r << int(x);
        return r;
    };
    using S = Comparaison::Sorte;
    QTest::newRow("uk-lotto") << "uk-lotto" << 7 << 2 << false
                              << s({ S::Base, S::PlusDeLignes, S::Syndicat, S::Roue }) << s({ S::PlusDeLignes, S::Syndicat, S::Roue });
    QTest::newRow("euromillions") << "euromillions" << 3 << 2 << false
                                  << s({ S::Base, S::PlusDeLignes, S::AutreFormat, S::Syndicat, S::Roue }) << s({ S::PlusDeLignes, S::Syndicat });
    QTest::newRow("powerball with the add-on") << "powerball" << 3 << 3 << true
                                               << s({ S::Base, S::PlusDeLignes, S::AutreFormat, S::SansOption, S::Syndicat })
                                               << s({ S::PlusDeLignes, S::Syndicat });
    // The add-on's 3 a play: one line twice a week, not three times.
    QTest::newRow("powerball, one line three times a week") << "powerball" << 1 << 3 << false
                                                            << s({ S::Base, S::PlusDeLignes, S::AutreFormat, S::AvecOption, S::Syndicat })
                                                            << s({ S::PlusDeLignes, S::AvecOption, S::Syndicat });
    QTest::newRow("powerball, one line a week") << "powerball" << 1 << 1 << false
                                                << s({ S::Base, S::AutreFormat, S::AvecOption, S::Syndicat }) << s({ S::Syndicat });
    QTest::newRow("lotto-max, plays of three lines") << "lotto-max" << 2 << 2 << false
                                                     << s({ S::Base, S::PlusDeLignes, S::AutreFormat, S::Syndicat }) << s({ S::PlusDeLignes, S::Syndicat });
}

// Every variant spends the base's money a year within one play's price a
// draw, in the base's currency, over the base's years, in whole plays.
void ComparaisonTest::memeBudget()
{
    QFETCH(QString, id);
    QFETCH(int, lignes);
    QFETCH(int, parSemaine);
    QFETCH(bool, option);
    QFETCH(QList<int>, sortes);
    QFETCH(QList<int>, exactes);
    const Vies::Habitude base = habitude(id, lignes, parSemaine, option);
    const auto propositions = Comparaison::proposer(base, m_formats);
    QList<int> vues;
    const qint64 budget = Comparaison::depenseAnnuelle(base);
    for (const Comparaison::Proposition& p : propositions) {
        vues << int(p.sorte);
        const Vies::Habitude& h = p.habitude;
        const Format& f = h.format;
        const qint64 prix = f.prix + (h.option ? f.option->prix : 0);
        QVERIFY2(std::llabs(Comparaison::depenseAnnuelle(h) - budget) <= prix * h.parSemaine * Vies::SemainesParAn,
                 qPrintable(QString::number(int(p.sorte))));
        QCOMPARE(f.devise, base.format.devise);
        QCOMPARE(h.lignes.size() % std::size_t(f.lignesParPartie), 0u);
        QCOMPARE(double(h.tirages) / h.parSemaine, double(base.tirages) / base.parSemaine);
        QVERIFY(Vies::Plan({ h, 1, 0, 1 }).coutTirage() > 0);
        if (exactes.contains(int(p.sorte)))
            QCOMPARE(Comparaison::depenseAnnuelle(h), budget);
    }
    QCOMPARE(vues, sortes);
}

void ComparaisonTest::roue_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("parSemaine");
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<int>("nombre");
    QTest::addColumn<int>("parSemaineRoue");
    // uk-lotto: 200 a line, lines of 6; C(7, 6) = 7, C(8, 6) = 28.
    QTest::newRow("7 lines twice a week") << "uk-lotto" << 2 << qint64(7 * 200 * 2 * 52) << 7 << 2;
    QTest::newRow("28 lines once a week") << "uk-lotto" << 2 << qint64(28 * 200 * 52) << 8 << 1;
    QTest::newRow("below the smallest wheel") << "uk-lotto" << 2 << qint64(200 * 52) << 7 << 1;
    QTest::newRow("between two wheels") << "uk-lotto" << 1 << qint64(20 * 200 * 52) << 8 << 1;
    // euromillions: lines of 5; C(6, 5) = 6, C(7, 5) = 21.
    QTest::newRow("euromillions, 21 lines twice") << "euromillions" << 2 << qint64(21 * 250 * 2 * 52) << 7 << 2;
}

void ComparaisonTest::roue()
{
    QFETCH(QString, id);
    QFETCH(int, parSemaine);
    QFETCH(qint64, budget);
    QFETCH(int, nombre);
    QFETCH(int, parSemaineRoue);
    const auto choix = Comparaison::choisirRoue(format(id), false, parSemaine, budget);
    QVERIFY(choix);
    QCOMPARE(choix->nombre, nombre);
    QCOMPARE(choix->parSemaine, parSemaineRoue);
}

namespace {

std::vector<Comparaison::Colonne> colonnes(const std::vector<Comparaison::Proposition>& propositions)
{
    std::vector<Comparaison::Colonne> c;
    for (const Comparaison::Proposition& p : propositions) {
        Vies::Demande d;
        d.habitude = p.habitude;
        d.vies = 300;
        d.graine = 7;
        c.push_back(Comparaison::colonne(p.habitude, Vies::jouer(d)));
    }
    return c;
}

Comparaison::Etat etat(const std::vector<Comparaison::Constat>& constats, Comparaison::Sujet sujet)
{
    for (const Comparaison::Constat& c : constats) {
        if (c.sujet == sujet)
            return c.etat;
    }
    return Comparaison::Etat::Incertain;
}

} // namespace

// uk-lotto with a set jackpot pays set amounts only: the loss per unit
// staked is the same whatever the habit on its budget, while the spread and
// the chances move.
void ComparaisonTest::pertesFixesInchangees()
{
    using namespace Comparaison;
    Vies::Habitude base = habitude(QStringLiteral("uk-lotto"), 7, 2);
    base.jackpot = 500'000'000;
    auto propositions = proposer(base, m_formats);
    QCOMPARE(propositions.size(), 4u);
    const auto c = colonnes(propositions);
    for (const Colonne& x : c)
        QVERIFY(x.fixes);
    const auto constats = Comparaison::constats(c);
    QCOMPARE(etat(constats, Sujet::Perte), Etat::NeChangePas);
    QCOMPARE(etat(constats, Sujet::ChanceHaut), Etat::Change);
    QCOMPARE(etat(constats, Sujet::Ecart), Etat::Change);
    // Ten times the lines in a syndicate: ten times the chance of the top
    // tier, near enough; the wheel of 7 numbers plays 7 lines, as the base,
    // distinct ones, a shade more likely to meet the top tier.
    QCOMPARE(propositions[3].roue, 7);
    QVERIFY(std::abs(c[2].chanceHaut / c[0].chanceHaut - 10) < 0.01);
    QVERIFY(std::abs(c[3].chanceHaut / c[0].chanceHaut - 1) < 1e-5);
}

// With a pool or a jackpot left to the format's estimate, the loss per unit
// staked is not stated as fixed; with another format in the comparison it
// changes.
void ComparaisonTest::pertesAvecCagnottes()
{
    using namespace Comparaison;
    Vies::Habitude base = habitude(QStringLiteral("uk-lotto"), 7, 2);
    auto c = colonnes({ { Sorte::Base, base, 0 } });
    QCOMPARE(etat(constats(c), Sujet::Perte), Etat::Incertain);

    base.jackpot = 500'000'000;
    Vies::Habitude autre = base;
    autre.jackpot = 900'000'000;
    c = colonnes({ { Sorte::Base, base, 0 }, { Sorte::Base, autre, 0 } });
    QCOMPARE(etat(constats(c), Sujet::Perte), Etat::Change);
}

QTEST_GUILESS_MAIN(ComparaisonTest)
#include "comparaison_test.moc"
