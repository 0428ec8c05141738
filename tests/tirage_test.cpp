#include "files/Profil.h"
#include "game/Config.h"
#include "game/Main.h"
#include "game/Tirage.h"
#include "tests/support/Fixture.h"
#include "tests/support/PlateformeTest.h"

#include <QLineEdit>
#include <QSet>
#include <QTest>

#include <array>
#include <cmath>

using Fonctions::Config;

class TirageTest : public QObject {
    Q_OBJECT
private slots:
    void valeurNumerique_data();
    void valeurNumerique();
    void verification_data();
    void verification();
    void resultat();
    void depassement();
    void loiDuTirage();
};

namespace {

const QString Section = QStringLiteral("Vrel - Vobi - Main");

QString texte(const char* cle)
{
    return Fonctions::TexteLangue(Section, QString::fromLatin1(cle));
}

void saisir(Main& fenetre, const QStringList& choix)
{
    for (int i = 0; i < 7; ++i)
        fenetre.Text1(i)->setText(choix.value(i));
}

QStringList tires(const Main& fenetre)
{
    QStringList t;
    for (int j = 7; j < 14; ++j)
        t.append(fenetre.Text1(j)->text());
    return t;
}

// Pearson's statistic of observed counts against expected shares.
template <std::size_t N>
double khiDeux(const std::array<int, N>& observes, const std::array<double, N>& parts, int total)
{
    double somme = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const double attendu = parts[i] * total;
        somme += (observes[i] - attendu) * (observes[i] - attendu) / attendu;
    }
    return somme;
}

} // namespace

void TirageTest::valeurNumerique_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<double>("valeur");
    QTest::newRow("digits") << "7" << 7.0;
    QTest::newRow("leading zero") << "07" << 7.0;
    QTest::newRow("leading blanks") << " \t7" << 7.0;
    QTest::newRow("stops at a letter") << "7a" << 7.0;
    QTest::newRow("negative") << "-3" << -3.0;
    QTest::newRow("plus sign") << "+4" << 4.0;
    QTest::newRow("fraction") << ".5" << 0.5;
    QTest::newRow("one decimal point only") << "1.2.3" << 1.2;
    QTest::newRow("blank between sign and digits") << "- 3" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blank") << " " << 0.0;
    QTest::newRow("letters") << "ab" << 0.0;
    QTest::newRow("zeros") << "00" << 0.0;
    QTest::newRow("comma is no decimal point") << "4,5" << 4.0;
}

void TirageTest::valeurNumerique()
{
    QFETCH(QString, texte);
    QFETCH(double, valeur);
    QCOMPARE(Fonctions::ValeurNumerique(texte), valeur);
}

void TirageTest::verification_data()
{
    QTest::addColumn<QStringList>("choix");
    QTest::addColumn<QString>("boite");  // key of the error box, empty when the draw goes on

    const QStringList bons = { "1", "2", "3", "4", "5", "6", "7" };
    auto avec = [&bons](int index, const QString& valeur) {
        QStringList c = bons;
        c[index] = valeur;
        return c;
    };
    QTest::newRow("seven good picks") << bons << "";
    QTest::newRow("empty") << avec(3, "") << "IncVal";
    QTest::newRow("zero") << avec(0, "0") << "IncVal";
    QTest::newRow("double zero") << avec(6, "00") << "IncVal";
    QTest::newRow("letters") << avec(2, "ab") << "IncVal";
    QTest::newRow("blank") << avec(1, " ") << "IncVal";
    QTest::newRow("fifty") << avec(4, "50") << "IncVal";
    QTest::newRow("ninety-nine") << avec(5, "99") << "IncVal";
    QTest::newRow("negative") << avec(0, "-5") << "IncVal";
    QTest::newRow("fraction") << avec(0, ".5") << "IncVal";
    QTest::newRow("forty-nine") << avec(0, "49") << "";
    QTest::newRow("same number, two spellings") << avec(0, "05") << "MmVal";
    QTest::newRow("same text twice") << QStringList { "12", "12", "3", "4", "5", "6", "7" } << "MmVal";
    QTest::newRow("out of range and repeated") << QStringList { "60", "60", "3", "4", "5", "6", "7" } << "IncVal";
}

void TirageTest::verification()
{
    QFETCH(QStringList, choix);
    QFETCH(QString, boite);

    Fixture fixture;
    fixture.langue();
    PlateformeTest plateforme;
    Main fenetre;
    fenetre.AppLangue();
    saisir(fenetre, choix);

    if (boite.isEmpty())
        plateforme.attendre(texte("TitreResult"), Plateforme::Reponse::Ok);
    else
        plateforme.attendre(texte("MsgErreur"), Plateforme::Reponse::Ok);
    fenetre.Command1_Click();
    QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));

    if (!boite.isEmpty()) {
        QCOMPARE(plateforme.boites.first().texte, texte(boite.toLatin1()));
        QCOMPARE(plateforme.boites.first().icone, Plateforme::Icone::Erreur);
        QCOMPARE(qint16(Config.TirageTotal), qint16(0));
        QCOMPARE(tires(fenetre).first(), texte("Resultat1"));
    } else {
        QCOMPARE(qint16(Config.TirageTotal), qint16(1));
    }
    QCOMPARE(fenetre.Text1(0)->text(), choix.first());
}

void TirageTest::resultat()
{
    Fixture fixture;
    fixture.langue();
    PlateformeTest plateforme;
    Main fenetre;
    const QStringList choix = { "1", "2", "3", "4", "5", "6", "7" };
    saisir(fenetre, choix);

    for (int essai = 0; essai < 50; ++essai) {
        const qint16 totalAvant = Config.TirageTotal;
        std::array<qint16, 8> avant {};
        for (int n = 1; n <= 7; ++n)
            avant[n] = Config.TirageDe(n);
        QStringList pendantLaBoite;
        plateforme.attendre(texte("TitreResult"), Plateforme::Reponse::Ok, [&](const PlateformeTest::Boite&) {
            // The draw is counted before the result is shown.
            QCOMPARE(qint16(Config.TirageTotal), qint16(totalAvant + 1));
            pendantLaBoite = tires(fenetre);
        });
        fenetre.Command1_Click();
        QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));

        const QStringList nombres = tires(fenetre);
        QCOMPARE(nombres, pendantLaBoite);
        QSet<int> differents;
        for (const QString& n : nombres) {
            QCOMPARE(n, QString::number(n.toInt()));  // plain digits: no sign, blank or leading zero
            QVERIFY(n.toInt() >= 1 && n.toInt() <= 49);
            differents.insert(n.toInt());
        }
        QCOMPARE(differents.size(), 7);

        int correspondances = 0;
        for (const QString& c : choix)
            correspondances += differents.contains(c.toInt());
        const PlateformeTest::Boite& boite = plateforme.boites.last();
        QCOMPARE(boite.texte, QString::number(correspondances) + QLatin1Char(' ') + texte("Resultat"));
        QCOMPARE(boite.icone, Plateforme::Icone::Information);
        for (int n = 1; n <= 7; ++n)
            QCOMPARE(qint16(Config.TirageDe(n)), qint16(avant[n] + (n == correspondances)));
    }
}

void TirageTest::depassement()
{
    Fixture fixture;
    fixture.langue();
    PlateformeTest plateforme;
    Main fenetre;
    fenetre.AppLangue();
    saisir(fenetre, { "1", "2", "3", "4", "5", "6", "7" });
    Config.TirageTotal = 32767;
    Config.TirageDe3 = 12;

    plateforme.attendre(texte("MsgErreur") + QStringLiteral(" [BUG]"), Plateforme::Reponse::Non);
    fenetre.Command1_Click();
    QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));

    const QStringList lignes = plateforme.boites.first().texte.split(QStringLiteral("\r\n"));
    QCOMPARE(lignes.value(0), texte("Bug1") + QStringLiteral("6"));
    QCOMPARE(lignes.value(3), QStringLiteral("ID : 2"));
    QCOMPARE(qint16(Config.TirageTotal), qint16(32767));
    QCOMPARE(qint16(Config.TirageDe3), qint16(12));
    QCOMPARE(tires(fenetre).first(), texte("Resultat1"));
}

// Catches a generator that repeats itself or favours some numbers, and a
// match count that goes wrong; a sound draw fails it less than once in a
// million runs (each of the three statistics is checked at 2e-7).
void TirageTest::loiDuTirage()
{
    constexpr int Tirages = 30000;
    // Hypergeometric shares of 0, 1, 2 and 3 or more matches: 7 of 49, 7 drawn.
    const std::array<double, 4> parts = { 0.31406454698841163, 0.42747674451200474, 0.20796165949232662,
        0.05049704900725703 };

    Tirage::Generateur generateur;
    const QStringList choix = { "1", "2", "3", "4", "5", "6", "7" };
    std::array<int, 50> sorties {};
    std::array<int, 4> correspondances {};
    std::array<int, 4> communsAvecLePrecedent {};
    QList<int> precedent;
    for (int t = 0; t < Tirages; ++t) {
        QList<int> tirage;
        QStringList textes;
        for (int j = 0; j < 7; ++j) {
            generateur.reamorcer();
            tirage.append(Tirage::TirerNumero(generateur, tirage));
            textes.append(QString::number(tirage.last()));
            ++sorties[tirage.last()];
        }
        ++correspondances[qMin(3, Tirage::CompterCorrespondances(choix, textes))];
        if (!precedent.isEmpty()) {
            int communs = 0;
            for (int n : tirage)
                communs += precedent.contains(n);
            ++communsAvecLePrecedent[qMin(3, communs)];
        }
        precedent = tirage;
    }

    QCOMPARE(sorties[0], 0);
    double uniformite = 0;
    const double attendu = Tirages * 7 / 49.0;
    for (int n = 1; n <= 49; ++n)
        uniformite += (sorties[n] - attendu) * (sorties[n] - attendu) / attendu;
    // Upper 2e-7 points of chi-square: 115.0 with 48 degrees of freedom, 33.98 with 3.
    QVERIFY2(uniformite < 115.0, qPrintable(QStringLiteral("numbers not uniform: %1").arg(uniformite)));
    const double loi = khiDeux(correspondances, parts, Tirages);
    QVERIFY2(loi < 33.98, qPrintable(QStringLiteral("match counts off the law: %1").arg(loi)));
    const double independance = khiDeux(communsAvecLePrecedent, parts, Tirages - 1);
    QVERIFY2(independance < 33.98, qPrintable(QStringLiteral("consecutive draws related: %1").arg(independance)));
}

QTEST_MAIN(TirageTest)
#include "tirage_test.moc"
