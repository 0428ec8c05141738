#include "game/Config.h"
#include "net/Echec.h"
#include "net/VerifMaj.h"
#include "tests/support/Fixture.h"

#include <QTest>

using namespace MiseAJour;

class VerifmajTest : public QObject {
    Q_OBJECT
private slots:
    void lignes_data();
    void lignes();
    void comparaison_data();
    void comparaison();
    void versionIllisible_data();
    void versionIllisible();
    void fichiers_data();
    void fichiers();
};

void VerifmajTest::lignes_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QStringList>("lignes");

    QTest::newRow("vide") << "" << QStringList {};
    QTest::newRow("sans fin de ligne") << "a" << QStringList { "a" };
    QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList { "a", "b" };
    QTest::newRow("CR seul") << "a\rb" << QStringList { "a", "b" };
    QTest::newRow("LF seul ne coupe pas") << "a\nb\r\n" << QStringList { "a\nb" };
    QTest::newRow("derniere ligne vide") << "a\r\n\r\n" << QStringList { "a", "" };
    QTest::newRow("CR CR LF") << "a\r\r\n" << QStringList { "a", "" };
}

void VerifmajTest::lignes()
{
    QFETCH(QString, texte);
    QFETCH(QStringList, lignes);
    QCOMPARE(Lignes(texte), lignes);
}

void VerifmajTest::comparaison_data()
{
    QTest::addColumn<QString>("installee");
    QTest::addColumn<QString>("publiee");
    QTest::addColumn<bool>("plusRecente");

    QTest::newRow("egales") << "2.0.0.4" << "2.0.0.4" << false;
    QTest::newRow("revision suivante") << "2.0.0.4" << "2.0.0.5" << true;
    QTest::newRow("plus ancienne") << "2.0.0.5" << "2.0.0.4" << false;
    // Read as one number, 2.0.0.10 would be 20010 against 2100.
    QTest::newRow("2.0.0.10 puis 2.1.0.0") << "2.0.0.10" << "2.1.0.0" << true;
    QTest::newRow("2.1.0.0 puis 2.0.0.10") << "2.1.0.0" << "2.0.0.10" << false;
    // Read as one number, 32768 would overflow.
    QTest::newRow("3.2.7.68") << "2.0.0.4" << "3.2.7.68" << true;
    QTest::newRow("zeros en tete") << "2.0.0.04" << "2.0.0.4" << false;
    QTest::newRow("parties manquantes a zero") << "2.1" << "2.1.0.0" << false;
    QTest::newRow("partie manquante plus petite") << "2.1" << "2.1.0.1" << true;
    QTest::newRow("blancs et fin de ligne") << " 2.0.0.4\r\n" << "2.0.0.4\t" << false;
    QTest::newRow("parties au-dela de 64 bits")
        << "2.0.0.99999999999999999999" << "2.0.0.100000000000000000000" << true;
}

void VerifmajTest::comparaison()
{
    QFETCH(QString, installee);
    QFETCH(QString, publiee);
    QFETCH(bool, plusRecente);
    QCOMPARE(Anterieure(Version(installee), Version(publiee)), plusRecente);
}

void VerifmajTest::versionIllisible_data()
{
    QTest::addColumn<QString>("texte");

    QTest::newRow("vide") << "";
    QTest::newRow("blancs") << " \r\n";
    QTest::newRow("lettre") << "2.0.a.4";
    QTest::newRow("partie vide") << "2..0.4";
    QTest::newRow("point final") << "2.0.0.4.";
    QTest::newRow("signe") << "2.0.0.-4";
    QTest::newRow("blanc dans une partie") << "2.0. 0.4";
    QTest::newRow("chiffres arabes-indiens") << QString::fromUtf8("2.0.0.\u0664");
}

void VerifmajTest::versionIllisible()
{
    QFETCH(QString, texte);
    try {
        Version(texte);
        QFAIL("the version was read");
    } catch (const Echec& echec) {
        QCOMPARE(echec.numero(), Erreurs::TypeIncompatible);
    }
}

// The three update files as the check reads them: skipped characters, which
// line counts, and what is too short to read.
void VerifmajTest::fichiers_data()
{
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("contenu");
    QTest::addColumn<QString>("lu");  // empty: a failure

    QTest::newRow("Update.cfg") << "cfg" << "Url=http://a/v.txt\r\nVers=Version.txt\r\nplus\r\n"
                                << "http://a/v.txt|Version.txt";
    QTest::newRow("Update.cfg, prefixes quelconques") << "cfg" << "abcdhttp://a\rvwxyzV.txt" << "http://a|V.txt";
    QTest::newRow("Update.cfg, une ligne") << "cfg" << "Url=http://a\r\n" << "";
    QTest::newRow("Update.cfg, ligne 2 trop courte") << "cfg" << "Url=http://a\r\nVer\r\n" << "";
    QTest::newRow("version locale") << "version" << "Ver=2.0.0.4\r\n" << "2.0.0.4";
    QTest::newRow("version locale de 4 caracteres") << "version" << "Ver=" << "";
    QTest::newRow("version locale vide") << "version" << "" << "";
    QTest::newRow("ver.tmp, champs") << "publiee" << "Ver=2.0.0.5;notes;x" << "2.0.0.5";
    QTest::newRow("ver.tmp, derniere ligne") << "publiee" << "Ver=2.0.0.9;a\r\nVer=2.0.0.5;b\r\n" << "2.0.0.5";
    QTest::newRow("ver.tmp, vide") << "publiee" << "" << "aucune";
    QTest::newRow("ver.tmp, derniere ligne vide") << "publiee" << "Ver=2.0.0.5\r\n\r\n" << "";
    QTest::newRow("ver.tmp, premier champ court") << "publiee" << "Ver;2.0.0.5" << "";
}

void VerifmajTest::fichiers()
{
    QFETCH(QString, fichier);
    QFETCH(QString, contenu);
    QFETCH(QString, lu);

    auto lire = [&]() -> QString {
        if (fichier == QLatin1String("cfg")) {
            const Reglages r = LireReglages(contenu);
            return r.url + QLatin1Char('|') + r.fichierVersion;
        }
        if (fichier == QLatin1String("version"))
            return VersionInstallee(contenu).join(QLatin1Char('.'));
        const auto v = VersionPubliee(contenu);
        return v ? v->join(QLatin1Char('.')) : QStringLiteral("aucune");
    };
    if (lu.isEmpty())
        QVERIFY_THROWS_EXCEPTION(Echec, lire());
    else
        QCOMPARE(lire(), lu);
}

QTEST_MAIN(VerifmajTest)
#include "verifmaj_test.moc"
