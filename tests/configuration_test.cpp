#include "files/Configuration.h"
#include "game/Config.h"
#include "net/Echec.h"
#include "tests/support/Fixture.h"
#include "tests/support/PlateformeTest.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTest>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

#include <utility>

using namespace Fonctions;

class ConfigurationTest : public QObject {
    Q_OBJECT
private slots:
    void chemin();
    void premierLancement();
    void allerRetour_data();
    void allerRetour();
    void conversions_data();
    void conversions();
    void arretAuPremierEchec();
    void ecritureImpossible_data();
    void ecritureImpossible();
    void fusion_data();
    void fusion();
};

namespace {

// The settings file as a first run writes it, with `lignes` in place of
// lines 9 to 21.
QByteArray fichier(const QByteArray& lignes)
{
    return "# Vobi v2. Configuration & Stat File\r\n"
           "# Copyright (c) 2026 Vrel Interactives\r\n"
           "# https://www.vrel.fr/\r\n"
           "#\r\n"
           "# please do not edit.\r\n"
           "\r\n"
           "[Vrel - Vobi v2.0 - Config]\r\n"
           "\r\n"
        + lignes;
}

const QByteArray Defauts = "Langue=Francais\r\n"
                           "StatsAtStart=False\r\n"
                           "UpdateAtStart=True\r\n"
                           "\r\n"
                           "[Vrel - Vobi v2.0 - Stats]\r\n"
                           "TirageTotal=0\r\n"
                           "TirageDe1=0\r\n"
                           "TirageDe2=0\r\n"
                           "TirageDe3=0\r\n"
                           "TirageDe4=0\r\n"
                           "TirageDe5=0\r\n"
                           "TirageDe6=0\r\n"
                           "TirageDe7=0\r\n";

// Every field, for comparisons that name the one that differs.
QStringList champs(const EnregistrementConfig& c)
{
    QStringList liste { c.Langue, QString::number(c.StatsAtStart), QString::number(c.UpdateAtStart),
        QString::number(c.TirageTotal) };
    for (int n = 1; n <= 7; ++n)
        liste.append(QString::number(c.TirageDe(n)));
    return liste;
}

EnregistrementConfig remplie(qint16 valeur)
{
    EnregistrementConfig c;
    c.Langue = QStringLiteral("Avant");
    c.StatsAtStart = c.UpdateAtStart = valeur;
    c.TirageTotal = valeur;
    for (int n = 1; n <= 7; ++n)
        c.TirageDe(n) = valeur;
    return c;
}

} // namespace

Q_DECLARE_METATYPE(EnregistrementConfig)

void ConfigurationTest::chemin()
{
    Fixture f;
    QCOMPARE(CheminConfig(), f.reglages() + QStringLiteral("/Vrel Interactives/Vobi v2.ini"));
}

void ConfigurationTest::premierLancement()
{
    Fixture f;
    PrendreDefauts();
    SauverConfig();
    QCOMPARE(f.lireReglages(), fichier(Defauts));
}

void ConfigurationTest::allerRetour_data()
{
    QTest::addColumn<EnregistrementConfig>("config");

    EnregistrementConfig defauts;
    defauts.Langue = QStringLiteral("Francais");
    defauts.UpdateAtStart = -1;
    QTest::newRow("defaults") << defauts;

    EnregistrementConfig extremes = remplie(-1);
    extremes.Langue = QStringLiteral("Fran\u00E7ais");  // é survives the code page
    extremes.TirageTotal = 32767;
    extremes.TirageDe1 = -32768;
    extremes.TirageDe7 = 32767;
    QTest::newRow("both flags set, extreme counts") << extremes;

    EnregistrementConfig melange = remplie(0);
    melange.Langue = QStringLiteral("English");
    melange.StatsAtStart = -1;
    for (int n = 1; n <= 7; ++n)
        melange.TirageDe(n) = static_cast<qint16>(n * 1000 - 1);
    QTest::newRow("mixed") << melange;
}

void ConfigurationTest::allerRetour()
{
    QFETCH(EnregistrementConfig, config);
    Fixture f;
    Config = config;
    SauverConfig();
    Config = remplie(5);
    ChargerConfig();
    QCOMPARE(champs(Config), champs(config));
}

void ConfigurationTest::conversions_data()
{
    QTest::addColumn<QByteArray>("cle");
    QTest::addColumn<QByteArray>("texte");
    QTest::addColumn<int>("attendu");  // the value stored
    QTest::addColumn<int>("erreur");   // or the failure raised, 0 for none

    QTest::newRow("flag 0") << QByteArray("StatsAtStart") << QByteArray("0") << 0 << 0;
    QTest::newRow("flag 1") << QByteArray("StatsAtStart") << QByteArray("1") << -1 << 0;
    QTest::newRow("flag -1") << QByteArray("StatsAtStart") << QByteArray("-1") << -1 << 0;
    QTest::newRow("flag true") << QByteArray("StatsAtStart") << QByteArray("true") << -1 << 0;
    QTest::newRow("flag FALSE") << QByteArray("StatsAtStart") << QByteArray("FALSE") << 0 << 0;
    QTest::newRow("flag beyond 16 bits") << QByteArray("UpdateAtStart") << QByteArray("99999") << -1 << 0;
    QTest::newRow("flag yes") << QByteArray("StatsAtStart") << QByteArray("yes") << 0 << 13;
    QTest::newRow("flag empty") << QByteArray("StatsAtStart") << QByteArray("") << 0 << 13;
    QTest::newRow("count lowest") << QByteArray("TirageTotal") << QByteArray("-32768") << -32768 << 0;
    QTest::newRow("count highest, signed") << QByteArray("TirageTotal") << QByteArray("+32767") << 32767 << 0;
    QTest::newRow("count 40000") << QByteArray("TirageTotal") << QByteArray("40000") << 0 << 6;
    QTest::newRow("count -32769") << QByteArray("TirageTotal") << QByteArray("-32769") << 0 << 6;
    QTest::newRow("count of many digits") << QByteArray("TirageTotal") << QByteArray("123456789012345678901") << 0 << 6;
    QTest::newRow("count empty") << QByteArray("TirageTotal") << QByteArray("") << 0 << 13;
    QTest::newRow("count with letters") << QByteArray("TirageTotal") << QByteArray("12abc") << 0 << 13;
    QTest::newRow("count with a fraction") << QByteArray("TirageTotal") << QByteArray("1.5") << 0 << 13;
    QTest::newRow("count sign only") << QByteArray("TirageTotal") << QByteArray("-") << 0 << 13;
}

void ConfigurationTest::conversions()
{
    QFETCH(QByteArray, cle);
    QFETCH(QByteArray, texte);
    QFETCH(int, attendu);
    QFETCH(int, erreur);

    Fixture f;
    QByteArray lignes = Defauts;
    const qsizetype debut = lignes.indexOf('\n' + cle + '=') + 1;
    const qsizetype fin = lignes.indexOf('\r', debut);
    lignes.replace(debut, fin - debut, cle + '=' + texte);
    f.ecrireReglages(fichier(lignes));

    const qint16 EnregistrementConfig::*champ = cle == "StatsAtStart" ? &EnregistrementConfig::StatsAtStart
        : cle == "UpdateAtStart"                                       ? &EnregistrementConfig::UpdateAtStart
                                                                       : nullptr;
    Config = remplie(7);
    if (erreur) {
        try {
            ChargerConfig();
            QFAIL("the load went through");
        } catch (const Echec& echec) {
            QCOMPARE(echec.numero(), erreur);
        }
    } else {
        ChargerConfig();
        QCOMPARE(champ ? Config.*champ : qint16(Config.TirageTotal), attendu);
    }
}

void ConfigurationTest::arretAuPremierEchec()
{
    Fixture f;
    f.ecrireReglages("[Vrel - Vobi v2.0 - Config]\r\n"
                   "langue = English\r\n"
                   "StatsAtStart=True\r\n"
                   "UpdateAtStart=False\r\n"
                   "[Vrel - Vobi v2.0 - Stats]\r\n"
                   "TirageTotal=12\r\n"
                   "TirageDe1=3\r\n"
                   "TirageDe2=2\r\n"
                   "TirageDe3=trois\r\n"
                   "TirageDe4=0\r\n"
                   "TirageDe5=0\r\n"
                   "TirageDe6=0\r\n"
                   "TirageDe7=0\r\n");
    Config = remplie(9);
    QVERIFY_THROWS_EXCEPTION(Echec, ChargerConfig());

    EnregistrementConfig attendu = remplie(9);
    attendu.Langue = QStringLiteral("English");
    attendu.StatsAtStart = -1;
    attendu.UpdateAtStart = 0;
    attendu.TirageTotal = 12;
    attendu.TirageDe1 = 3;
    attendu.TirageDe2 = 2;
    QCOMPARE(champs(Config), champs(attendu));
}

void ConfigurationTest::ecritureImpossible_data()
{
    QTest::addColumn<QString>("panne");
    QTest::newRow("settings folder is a file") << "dossier-fichier";
    QTest::newRow("read-only settings file") << "fichier-lecture-seule";
    QTest::newRow("read-only settings folder") << "dossier-lecture-seule";
}

void ConfigurationTest::ecritureImpossible()
{
    QFETCH(QString, panne);
    Fixture f;
    PrendreDefauts();
    const QString dossier = QFileInfo(CheminConfig()).path();
    const QByteArray ancien = fichier("Langue=English\r\n");
    if (panne == QLatin1String("dossier-fichier")) {
        QFile bloc(dossier);
        QVERIFY(bloc.open(QIODevice::WriteOnly));
    } else {
#ifdef Q_OS_WIN
        if (panne == QLatin1String("dossier-lecture-seule"))
            QSKIP("a folder's read-only attribute does not stop writes on Windows");
#else
        if (::geteuid() == 0)
            QSKIP("permissions do not stop root from writing");
#endif
        f.ecrireReglages(ancien);
        const bool surDossier = panne == QLatin1String("dossier-lecture-seule");
        QFile::setPermissions(surDossier ? dossier : CheminConfig(),
            surDossier ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
    }

    QVERIFY_THROWS_EXCEPTION(Echec, SauverConfig());
    QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (panne != QLatin1String("dossier-fichier")) {
        QCOMPARE(f.lireReglages(), ancien);
        QCOMPARE(QDir(dossier).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("Vobi v2.ini") });
    }
}

// Counts as a file holds them, after the three option lines of `langue`.
QByteArray avecComptes(const QByteArray& langue, int total, int de1)
{
    return fichier("Langue=" + langue + "\r\nStatsAtStart=False\r\nUpdateAtStart=True\r\n\r\n[Vrel - Vobi v2.0 - Stats]\r\n"
        + "TirageTotal=" + QByteArray::number(total) + "\r\nTirageDe1=" + QByteArray::number(de1)
        + "\r\nTirageDe2=0\r\nTirageDe3=0\r\nTirageDe4=0\r\nTirageDe5=0\r\nTirageDe6=0\r\nTirageDe7=0\r\n");
}

void ConfigurationTest::fusion_data()
{
    QTest::addColumn<QString>("entretemps");  // what befell the file since this copy's load
    QTest::addColumn<int>("total");           // TirageTotal written; -1: the write fails
    QTest::addColumn<int>("de1");

    // This copy loaded 10 draws (4 with one match), then drew 3 (1 with one match).
    QTest::newRow("unchanged") << "" << 13 << 5;
    QTest::newRow("grew: another copy wrote 40 more") << "grandi" << 53 << 25;
    QTest::newRow("replaced by a file of fewer draws") << "remplace" << 5 << 1;
    QTest::newRow("gone: this copy's counts whole") << "disparu" << 13 << 5;
    QTest::newRow("stale lock of a copy that died") << "verrou-perime" << 13 << 5;
    QTest::newRow("sum past 32767") << "depassement" << -1 << 0;
}

// Each write adds this copy's draws not yet written to what the file holds
// then; the options are this copy's.
void ConfigurationTest::fusion()
{
    QFETCH(QString, entretemps);
    QFETCH(int, total);
    QFETCH(int, de1);

    Fixture f;
    f.ecrireReglages(avecComptes("Francais", 10, 4));
    ChargerConfig();
    Config.Langue = QStringLiteral("Deutsch");
    ++Config.TirageTotal;
    ++Config.TirageTotal;
    ++Config.TirageTotal;
    ++Config.TirageDe1;

    QByteArray present = avecComptes("English", 32766, 4);
    if (entretemps == QLatin1String("grandi"))
        present = avecComptes("English", 50, 24);
    else if (entretemps == QLatin1String("remplace"))
        present = avecComptes("English", 2, 0);
    if (entretemps == QLatin1String("disparu")) {
        QVERIFY(QFile::remove(CheminConfig()));
    } else if (entretemps == QLatin1String("verrou-perime")) {
        QFile verrou(CheminConfig() + QStringLiteral(".lock"));
        QVERIFY(verrou.open(QIODevice::WriteOnly));
        verrou.write("999999\nvobi\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        // Written out first, or the close would date the file anew.
        verrou.flush();
        verrou.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    } else if (!entretemps.isEmpty()) {
        f.ecrireReglages(present);
    }

    const int delaiAvant = std::exchange(DelaiVerrouConfig, 500);
    if (total < 0) {
        QVERIFY_THROWS_EXCEPTION(Echec, SauverConfig());
        QCOMPARE(f.lireReglages(), present);
        // The draws stay counted, and go with the next write that can take them.
        f.ecrireReglages(avecComptes("English", 100, 4));
        SauverConfig();
        QCOMPARE(f.lireReglages(), avecComptes("Deutsch", 103, 5));
    } else {
        SauverConfig();
        QCOMPARE(f.lireReglages(), avecComptes("Deutsch", total, de1));
        // Written once: a second write adds nothing.
        SauverConfig();
        QCOMPARE(f.lireReglages(), avecComptes("Deutsch", total, de1));
    }
    DelaiVerrouConfig = delaiAvant;
    QCOMPARE(qint16(Config.TirageTotal), 13);
    QVERIFY(!QFile::exists(CheminConfig() + QStringLiteral(".lock")));
}

QTEST_MAIN(ConfigurationTest)
#include "configuration_test.moc"
