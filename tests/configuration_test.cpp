#include "base/Echec.h"
#include "game/Config.h"
#include "game/Configuration.h"
#include "game/SessionConfig.h"
#include "tests/support/Dossiers.h"
#include "tests/support/Suite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTest>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif


class ConfigurationTest : public Suite {
    Q_OBJECT
private slots:
    void chemin();
    void depart_data();
    void depart();
    void premierLancement();
    void allerRetour_data();
    void allerRetour();
    void conversions_data();
    void conversions();
    void conversionsRefusees_data();
    void conversionsRefusees();
    void arretAuPremierEchec();
    void dossierDesReglagesEstUnFichier();
    void lectureSeule_data();
    void lectureSeule();
    void verrouTenu();
    void fusion_data();
    void fusion();
    void fusionFichierDisparu();
    void fusionVerrouPerime();
    void fusionDepassement();
    void optionsNonTouchees_data();
    void optionsNonTouchees();
    void fichierTenuPuisLibre();
    void fichierIllisibleAFusionner();
    void verrouImpossible();
    void limiteAvecUneAutreCopie();
    void tirageEntierALaFermeture();
};

namespace {

// The test's own settings folder, with a record and its settings file's
// session, not started.
struct Fixture : Dossiers {
    Registre registre;
    SessionConfig session { registre };
};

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
        liste.append(QString::number(c.tirageDe(n)));
    return liste;
}

// The defaults' file with `cle`'s value replaced by `texte`.
QByteArray avecValeur(const QByteArray& cle, const QByteArray& texte)
{
    QByteArray lignes = Defauts;
    const qsizetype debut = lignes.indexOf('\n' + cle + '=') + 1;
    const qsizetype fin = lignes.indexOf('\r', debut);
    lignes.replace(debut, fin - debut, cle + '=' + texte);
    return fichier(lignes);
}

qint16 valeur(const EnregistrementConfig& c, const QByteArray& cle)
{
    if (cle == "StatsAtStart")
        return c.StatsAtStart;
    if (cle == "UpdateAtStart")
        return c.UpdateAtStart;
    return c.TirageTotal;
}

EnregistrementConfig remplie(qint16 valeur)
{
    EnregistrementConfig c;
    c.Langue = QStringLiteral("Avant");
    c.StatsAtStart = c.UpdateAtStart = valeur;
    c.TirageTotal = valeur;
    for (int n = 1; n <= 7; ++n)
        c.tirageDe(n) = valeur;
    return c;
}

// Counts as a file holds them, after the three option lines of `langue`.
QByteArray avecComptes(const QByteArray& langue, int total, int de1)
{
    return fichier("Langue=" + langue + "\r\nStatsAtStart=False\r\nUpdateAtStart=True\r\n\r\n[Vrel - Vobi v2.0 - Stats]\r\n"
        + "TirageTotal=" + QByteArray::number(total) + "\r\nTirageDe1=" + QByteArray::number(de1)
        + "\r\nTirageDe2=0\r\nTirageDe3=0\r\nTirageDe4=0\r\nTirageDe5=0\r\nTirageDe6=0\r\nTirageDe7=0\r\n");
}

// This copy loaded 10 draws (4 with one match), then drew 3 (1 with one
// match) and took another language. A stale lock is let go of at once.
void chargerPuisTirer(Fixture& f)
{
    f.ecrireReglages(avecComptes("Francais", 10, 4));
    f.session.demarrer();
    QCOMPARE(f.session.depart(), SessionConfig::Depart::Charge);
    f.registre.changerLangue(QStringLiteral("Deutsch"));
    f.registre.compterTirage();
    f.registre.compterTirage();
    f.registre.compterTirage();
    f.registre.compterCorrespondances(1);
    f.session.fixerDelaiVerrou(500);
}

// The write holds this copy's options and adds its draws to the file's
// counts, once: a second write adds nothing.
void ecritUneFois(Fixture& f, const QByteArray& attendu)
{
    f.session.ecrire();
    QCOMPARE(f.lireReglages(), attendu);
    f.session.ecrire();
    QCOMPARE(f.lireReglages(), attendu);
    QCOMPARE(qint16(f.registre.Config.TirageTotal), 13);
    QVERIFY(!QFile::exists(Fonctions::CheminConfig() + QStringLiteral(".lock")));
}

} // namespace

// How the settings file stands at start.
enum class Fichier { Absent, Lisible, Tenu, Dossier, Illisible };

Q_DECLARE_METATYPE(EnregistrementConfig)
Q_DECLARE_METATYPE(Fichier)
Q_DECLARE_METATYPE(SessionConfig::Depart)

void ConfigurationTest::chemin()
{
    Fixture f;
    QCOMPARE(Fonctions::CheminConfig(), f.reglages() + QStringLiteral("/Vrel Interactives/Vobi v2.ini"));
}

void ConfigurationTest::depart_data()
{
    QTest::addColumn<Fichier>("etat");
    QTest::addColumn<SessionConfig::Depart>("depart");
    QTest::addColumn<int>("echec");          // the failure the start raises, 0 for none
    QTest::addColumn<QString>("langue");     // the record after the start
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("peutEcrire");
    QTest::addColumn<QByteArray>("apres");   // the file once a draw is written at close; empty when the write fails

    using D = SessionConfig::Depart;
    QTest::newRow("missing: a first run") << Fichier::Absent << D::Absent << 0 << "Francais" << 0 << true
                                          << avecComptes("Francais", 1, 0);
    QTest::newRow("readable") << Fichier::Lisible << D::Charge << 0 << "English" << 5 << true << avecComptes("English", 6, 1);
    QTest::newRow("held open by another program: the defaults, the file left alone")
        << Fichier::Tenu << D::Tenu << 0 << "Francais" << 0 << false << QByteArray();
    QTest::newRow("a folder in its place: the defaults, then the write fails")
        << Fichier::Dossier << D::PasUnFichier << 0 << "Francais" << 0 << true << QByteArray();
    QTest::newRow("a value that does not load: the values before it, the file left alone")
        << Fichier::Illisible << D::Illisible << Erreurs::TypeIncompatible << "English" << 0 << false << QByteArray();
}

// The start-up decision and what it lets the close write, without a window.
void ConfigurationTest::depart()
{
    QFETCH(Fichier, etat);
    QFETCH(SessionConfig::Depart, depart);
    QFETCH(int, echec);
    QFETCH(QString, langue);
    QFETCH(int, total);
    QFETCH(bool, peutEcrire);
    QFETCH(QByteArray, apres);

    Fixture f;
    // A layout of its own, which a write would change.
    const QByteArray lisible = "; kept by hand\r\n" + avecComptes("English", 5, 1);
    QProcess lecteur;
    switch (etat) {
    case Fichier::Absent:
        break;
    case Fichier::Lisible:
        f.ecrireReglages(lisible);
        break;
    case Fichier::Tenu:
        f.ecrireReglages(lisible);
        QVERIFY(Dossiers::tenirOuvert(lecteur, Fonctions::CheminConfig()));
        break;
    case Fichier::Dossier:
        QVERIFY(QDir().mkpath(Fonctions::CheminConfig()));
        break;
    case Fichier::Illisible:
        f.ecrireReglages(fichier("Langue=English\r\nStatsAtStart=True\r\nUpdateAtStart=False\r\n\r\n"
                                  "[Vrel - Vobi v2.0 - Stats]\r\nTirageTotal=abc\r\n"));
        break;
    }
    const QByteArray avant = f.lireReglages();

    try {
        f.session.demarrer();
        QCOMPARE(0, echec);
    } catch (const Echec& e) {
        QCOMPARE(e.numero(), echec);
    }
    QCOMPARE(f.session.depart(), depart);
    QCOMPARE(f.registre.Config.Langue, langue);
    QCOMPARE(qint16(f.registre.Config.TirageTotal), qint16(total));
    QCOMPARE(f.session.peutEcrire(), peutEcrire);

    f.registre.compterTirage();
    f.session.fermer();
    bool ecrit = true;
    try {
        f.session.ecrireALaFermeture();
    } catch (const Echec&) {
        ecrit = false;
    }
    lecteur.kill();
    lecteur.waitForFinished();
    if (!peutEcrire) {
        QVERIFY(ecrit);
        QCOMPARE(f.lireReglages(), avant);
    } else if (apres.isEmpty()) {
        QVERIFY(!ecrit);
        QVERIFY(QFileInfo(Fonctions::CheminConfig()).isDir());
    } else {
        QVERIFY(ecrit);
        QCOMPARE(f.lireReglages(), apres);
    }
}

void ConfigurationTest::premierLancement()
{
    Fixture f;
    f.registre.prendreDefauts();
    f.session.ecrire();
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
        melange.tirageDe(n) = static_cast<qint16>(n * 1000 - 1);
    QTest::newRow("mixed") << melange;
}

// Written, then read back by the next start, whose own write then adds
// nothing: what it read counts as written.
void ConfigurationTest::allerRetour()
{
    QFETCH(EnregistrementConfig, config);
    Fixture f;
    f.registre.poser(config);
    f.session.ecrire();
    const QByteArray ecrit = f.lireReglages();

    f.registre.poser(remplie(5));
    SessionConfig suivante(f.registre);
    suivante.demarrer();
    QCOMPARE(champs(f.registre.Config), champs(config));
    suivante.ecrire();
    QCOMPARE(f.lireReglages(), ecrit);
}

void ConfigurationTest::conversions_data()
{
    QTest::addColumn<QByteArray>("cle");
    QTest::addColumn<QByteArray>("texte");
    QTest::addColumn<int>("attendu");  // the value stored

    QTest::newRow("flag 0") << QByteArray("StatsAtStart") << QByteArray("0") << 0;
    QTest::newRow("flag 1") << QByteArray("StatsAtStart") << QByteArray("1") << -1;
    QTest::newRow("flag -1") << QByteArray("StatsAtStart") << QByteArray("-1") << -1;
    QTest::newRow("flag true") << QByteArray("StatsAtStart") << QByteArray("true") << -1;
    QTest::newRow("flag FALSE") << QByteArray("StatsAtStart") << QByteArray("FALSE") << 0;
    QTest::newRow("flag beyond 16 bits") << QByteArray("UpdateAtStart") << QByteArray("99999") << -1;
    QTest::newRow("count lowest") << QByteArray("TirageTotal") << QByteArray("-32768") << -32768;
    QTest::newRow("count highest, signed") << QByteArray("TirageTotal") << QByteArray("+32767") << 32767;
}

void ConfigurationTest::conversions()
{
    QFETCH(QByteArray, cle);
    QFETCH(QByteArray, texte);
    QFETCH(int, attendu);

    Fixture f;
    f.ecrireReglages(avecValeur(cle, texte));
    EnregistrementConfig lu = remplie(7);
    Fonctions::ChargerConfig(Fonctions::CheminConfig(), lu);
    QCOMPARE(valeur(lu, cle), attendu);
}

void ConfigurationTest::conversionsRefusees_data()
{
    QTest::addColumn<QByteArray>("cle");
    QTest::addColumn<QByteArray>("texte");
    QTest::addColumn<int>("erreur");  // the failure raised

    QTest::newRow("flag yes") << QByteArray("StatsAtStart") << QByteArray("yes") << Erreurs::TypeIncompatible;
    QTest::newRow("flag empty") << QByteArray("StatsAtStart") << QByteArray("") << Erreurs::TypeIncompatible;
    QTest::newRow("count 40000") << QByteArray("TirageTotal") << QByteArray("40000") << Erreurs::Depassement;
    QTest::newRow("count -32769") << QByteArray("TirageTotal") << QByteArray("-32769") << Erreurs::Depassement;
    QTest::newRow("count of many digits") << QByteArray("TirageTotal") << QByteArray("123456789012345678901")
                                          << Erreurs::Depassement;
    QTest::newRow("count empty") << QByteArray("TirageTotal") << QByteArray("") << Erreurs::TypeIncompatible;
    QTest::newRow("count with letters") << QByteArray("TirageTotal") << QByteArray("12abc") << Erreurs::TypeIncompatible;
    QTest::newRow("count with a fraction") << QByteArray("TirageTotal") << QByteArray("1.5") << Erreurs::TypeIncompatible;
    QTest::newRow("count sign only") << QByteArray("TirageTotal") << QByteArray("-") << Erreurs::TypeIncompatible;
}

void ConfigurationTest::conversionsRefusees()
{
    QFETCH(QByteArray, cle);
    QFETCH(QByteArray, texte);
    QFETCH(int, erreur);

    Fixture f;
    f.ecrireReglages(avecValeur(cle, texte));
    EnregistrementConfig lu = remplie(7);
    try {
        Fonctions::ChargerConfig(Fonctions::CheminConfig(), lu);
        QFAIL("the load went through");
    } catch (const Echec& echec) {
        QCOMPARE(echec.numero(), erreur);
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
    EnregistrementConfig lu = remplie(9);
    QVERIFY_THROWS_EXCEPTION(Echec, Fonctions::ChargerConfig(Fonctions::CheminConfig(), lu));

    EnregistrementConfig attendu = remplie(9);
    attendu.Langue = QStringLiteral("English");
    attendu.StatsAtStart = -1;
    attendu.UpdateAtStart = 0;
    attendu.TirageTotal = 12;
    attendu.TirageDe1 = 3;
    attendu.TirageDe2 = 2;
    QCOMPARE(champs(lu), champs(attendu));
}

void ConfigurationTest::dossierDesReglagesEstUnFichier()
{
    Fixture f;
    f.registre.prendreDefauts();
    QFile bloc(QFileInfo(Fonctions::CheminConfig()).path());
    QVERIFY(bloc.open(QIODevice::WriteOnly));
    bloc.close();
    QVERIFY_THROWS_EXCEPTION(Echec, f.session.ecrire());
    QVERIFY(QFileInfo(bloc.fileName()).isFile());
}

void ConfigurationTest::lectureSeule_data()
{
    QTest::addColumn<QString>("cible");  // in the settings folder; "." is the folder
    QTest::addColumn<int>("permissions");

    QTest::newRow("read-only settings file") << "Vobi v2.ini" << int(QFile::ReadOwner);
#ifndef Q_OS_WIN
    // A folder's read-only attribute does not stop writes on Windows.
    QTest::newRow("read-only settings folder") << "." << int(QFile::ReadOwner | QFile::ExeOwner);
#endif
}

// The write fails, and the file stays whole with nothing left beside it.
void ConfigurationTest::lectureSeule()
{
    QFETCH(QString, cible);
    QFETCH(int, permissions);
#ifndef Q_OS_WIN
    if (::geteuid() == 0)
        QSKIP("permissions do not stop root from writing");
#endif

    Fixture f;
    f.registre.prendreDefauts();
    const QByteArray ancien = fichier("Langue=English\r\n");
    f.ecrireReglages(ancien);
    const QDir dossier = QFileInfo(Fonctions::CheminConfig()).dir();
    QVERIFY(QFile::setPermissions(dossier.filePath(cible), QFile::Permissions(permissions)));

    QVERIFY_THROWS_EXCEPTION(Echec, f.session.ecrire());
    QFile::setPermissions(dossier.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(f.lireReglages(), ancien);
    QCOMPARE(dossier.entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("Vobi v2.ini") });
}

// Another copy holds the lock past this copy's wait: the write fails and the
// file stays as it was; once the lock is free, the write goes through.
void ConfigurationTest::verrouTenu()
{
    Fixture f;
    f.registre.prendreDefauts();
    const QByteArray ancien = fichier("Langue=English\r\n");
    f.ecrireReglages(ancien);
    f.session.fixerDelaiVerrou(200);
    {
        const Configuration::Verrou autre(Fonctions::CheminConfig(), 0);
        QVERIFY(autre.pris());
        try {
            f.session.ecrire();
            QFAIL("the write went through a held lock");
        } catch (const Echec& echec) {
            QCOMPARE(echec.numero(), Erreurs::AccesRefuse);
        }
        QCOMPARE(f.lireReglages(), ancien);
    }
    f.session.ecrire();
    QCOMPARE(f.lireReglages(), fichier(Defauts));
}

void ConfigurationTest::fusion_data()
{
    QTest::addColumn<QByteArray>("entretemps");  // the file as another copy left it since this copy's load
    QTest::addColumn<int>("total");              // TirageTotal written
    QTest::addColumn<int>("de1");

    QTest::newRow("unchanged") << avecComptes("Francais", 10, 4) << 13 << 5;
    QTest::newRow("grew: another copy wrote 40 more") << avecComptes("English", 50, 24) << 53 << 25;
    QTest::newRow("replaced by a file of fewer draws") << avecComptes("English", 2, 0) << 5 << 1;
}

void ConfigurationTest::fusion()
{
    QFETCH(QByteArray, entretemps);
    QFETCH(int, total);
    QFETCH(int, de1);

    Fixture f;
    chargerPuisTirer(f);
    f.ecrireReglages(entretemps);
    ecritUneFois(f, avecComptes("Deutsch", total, de1));
}

// Gone since the load: this copy's counts whole.
void ConfigurationTest::fusionFichierDisparu()
{
    Fixture f;
    chargerPuisTirer(f);
    QVERIFY(QFile::remove(Fonctions::CheminConfig()));
    ecritUneFois(f, avecComptes("Deutsch", 13, 5));
}

// The lock of a copy that died: taken over.
void ConfigurationTest::fusionVerrouPerime()
{
    Fixture f;
    chargerPuisTirer(f);
    QFile verrou(Fonctions::CheminConfig() + QStringLiteral(".lock"));
    QVERIFY(verrou.open(QIODevice::WriteOnly));
    verrou.write("999999\nvobi\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    // Written out first, or the close would date the file anew.
    verrou.flush();
    verrou.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    verrou.close();
    ecritUneFois(f, avecComptes("Deutsch", 13, 5));
}

// A sum past 32767 fails and leaves the file as it was; the draws stay
// counted, and go with the next write that can take them.
void ConfigurationTest::fusionDepassement()
{
    Fixture f;
    chargerPuisTirer(f);
    const QByteArray present = avecComptes("English", 32766, 4);
    f.ecrireReglages(present);

    QVERIFY_THROWS_EXCEPTION(Echec, f.session.ecrire());
    QCOMPARE(f.lireReglages(), present);
    f.ecrireReglages(avecComptes("English", 100, 4));
    f.session.ecrire();
    QCOMPARE(f.lireReglages(), avecComptes("Deutsch", 103, 5));
    QCOMPARE(qint16(f.registre.Config.TirageTotal), 13);
    QVERIFY(!QFile::exists(Fonctions::CheminConfig() + QStringLiteral(".lock")));
}

void ConfigurationTest::optionsNonTouchees_data()
{
    QTest::addColumn<int>("change");        // 0 none, 1 the language, 2 the statistics flag, 3 the update flag
    QTest::addColumn<QByteArray>("options");  // the three option lines written

    // Loaded as Francais, False, True; another copy then wrote English, True, True.
    QTest::newRow("none changed: the other copy's stay") << 0 << QByteArray("Langue=English\r\nStatsAtStart=True\r\nUpdateAtStart=True\r\n");
    QTest::newRow("the language") << 1 << QByteArray("Langue=Deutsch\r\nStatsAtStart=True\r\nUpdateAtStart=True\r\n");
    QTest::newRow("statistics at start, set back as loaded")
        << 2 << QByteArray("Langue=English\r\nStatsAtStart=True\r\nUpdateAtStart=True\r\n");
    QTest::newRow("update at start") << 3 << QByteArray("Langue=English\r\nStatsAtStart=True\r\nUpdateAtStart=False\r\n");
}

// A copy writes only the options it changed since it read the file.
void ConfigurationTest::optionsNonTouchees()
{
    QFETCH(int, change);
    QFETCH(QByteArray, options);
    Fixture f;
    f.ecrireReglages(avecComptes("Francais", 10, 4));
    f.session.demarrer();
    f.ecrireReglages(fichier("Langue=English\r\nStatsAtStart=True\r\nUpdateAtStart=True\r\n\r\n[Vrel - Vobi v2.0 - Stats]\r\n"
                             "TirageTotal=10\r\nTirageDe1=4\r\nTirageDe2=0\r\nTirageDe3=0\r\nTirageDe4=0\r\nTirageDe5=0\r\n"
                             "TirageDe6=0\r\nTirageDe7=0\r\n"));
    if (change == 1)
        f.registre.changerLangue(QStringLiteral("Deutsch"));
    if (change == 2) {
        f.registre.changerStatsAtStart(true);
        f.registre.changerStatsAtStart(false);
    }
    if (change == 3)
        f.registre.changerUpdateAtStart(false);
    f.registre.compterTirage();
    f.registre.compterCorrespondances(0);
    f.session.fermer();
    QVERIFY(f.session.ecrireALaFermeture());
    const QByteArray ecrit = f.lireReglages();
    QVERIFY2(ecrit.contains("\r\n" + options + "\r\n"), ecrit.constData());
    QVERIFY(ecrit.contains("\r\nTirageTotal=11\r\nTirageDe1=4\r\n"));
}

// Held at the start: the defaults show and the file is left alone while it
// is held; once free, the run's draws join its counts, its options kept.
// Still held at close, the close says so.
void ConfigurationTest::fichierTenuPuisLibre()
{
    Fixture f;
    const QByteArray ancien = avecComptes("English", 5, 1);
    f.ecrireReglages(ancien);
    QProcess lecteur;
    QVERIFY(Dossiers::tenirOuvert(lecteur, Fonctions::CheminConfig()));
    f.session.demarrer();
    QCOMPARE(f.session.depart(), SessionConfig::Depart::Tenu);
    QCOMPARE(f.registre.Config.Langue, QStringLiteral("Francais"));
    QVERIFY(f.session.enAttente());
    f.registre.compterTirage();
    f.registre.compterCorrespondances(1);
    f.session.ecrire();
    QCOMPARE(f.lireReglages(), ancien);

    lecteur.kill();
    lecteur.waitForFinished();
    f.registre.compterTirage();
    f.registre.compterCorrespondances(0);
    f.session.ecrire();
    QCOMPARE(f.lireReglages(), avecComptes("English", 7, 2));
    QVERIFY(!f.session.enAttente());

    // Held again at close: written all the same, as any loaded file is.
    QVERIFY(Dossiers::tenirOuvert(lecteur, Fonctions::CheminConfig()));
    f.registre.compterTirage();
    f.registre.compterCorrespondances(1);
    f.session.fermer();
    QVERIFY(f.session.ecrireALaFermeture());
    QCOMPARE(f.lireReglages(), avecComptes("English", 8, 3));
    lecteur.kill();
    lecteur.waitForFinished();

    Fixture g;
    g.ecrireReglages(ancien);
    QVERIFY(Dossiers::tenirOuvert(lecteur, Fonctions::CheminConfig()));
    g.session.demarrer();
    g.session.fermer();
    QVERIFY2(g.session.ecrireALaFermeture(), "nothing to save, nothing lost");
    g.registre.compterTirage();
    QVERIFY(!g.session.ecrireALaFermeture());
    QCOMPARE(g.lireReglages(), ancien);
    lecteur.kill();
    lecteur.waitForFinished();
}

// A file there but unreadable for the moment is never taken as gone: the
// write fails and the file keeps other copies' draws.
void ConfigurationTest::fichierIllisibleAFusionner()
{
#ifdef Q_OS_WIN
    QSKIP("no file without read permission for its owner");
#else
    if (::geteuid() == 0)
        QSKIP("root reads every file");
    Fixture f;
    chargerPuisTirer(f);
    const QByteArray present = avecComptes("English", 50, 24);
    f.ecrireReglages(present);
    QVERIFY(QFile::setPermissions(Fonctions::CheminConfig(), QFile::WriteOwner));
    QVERIFY_THROWS_EXCEPTION(Echec, f.session.ecrire());
    QVERIFY(QFile::setPermissions(Fonctions::CheminConfig(), QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(f.lireReglages(), present);
    f.session.ecrire();
    QCOMPARE(f.lireReglages(), avecComptes("Deutsch", 53, 25));
#endif
}

// A folder where the lock goes can never be taken: recognised without the
// wait, the write goes on without it, and says so once.
void ConfigurationTest::verrouImpossible()
{
    Fixture f;
    chargerPuisTirer(f);
    f.session.fixerDelaiVerrou(5000);
    QVERIFY(QDir().mkpath(Fonctions::CheminConfig() + QStringLiteral(".lock/dedans")));
    const Configuration::Verrou verrou(Fonctions::CheminConfig(), 5000);
    QVERIFY(!verrou.pris());
    QVERIFY(verrou.inutilisable());

    int signales = 0;
    QObject::connect(&f.session, &SessionConfig::sansVerrou, [&signales] { ++signales; });
    f.session.ecrire();
    QCOMPARE(f.lireReglages(), avecComptes("Deutsch", 13, 5));
    f.registre.compterTirage();
    f.session.ecrire();
    QCOMPARE(f.lireReglages(), avecComptes("Deutsch", 14, 5));
    QCOMPARE(signales, 1);
}

// Another copy brought the file near the limit: a draw the file could no
// longer count is refused before it counts, as a full count of this copy's.
void ConfigurationTest::limiteAvecUneAutreCopie()
{
    Fixture f;
    f.ecrireReglages(avecComptes("Francais", 32760, 0));
    f.session.demarrer();
    f.ecrireReglages(avecComptes("Francais", 32765, 0));
    auto tirer = [&f] {
        SessionConfig::TirageEnCours tirage(f.session);
        tirage.compter();
        tirage.compterCorrespondances(0);
    };
    tirer();
    tirer();
    try {
        tirer();
        QFAIL("a draw past the file's limit was counted");
    } catch (const Echec& echec) {
        QCOMPARE(echec.numero(), Erreurs::Depassement);
    }
    QCOMPARE(qint16(f.registre.Config.TirageTotal), qint16(32762));
    f.session.fermer();
    QVERIFY(f.session.ecrireALaFermeture());
    QCOMPARE(f.lireReglages(), avecComptes("Francais", 32767, 0));
}

// The window closing under a result box (the end of a session): the draw
// showing is written whole, and counted only once when the box returns.
void ConfigurationTest::tirageEntierALaFermeture()
{
    Fixture f;
    f.ecrireReglages(avecComptes("Francais", 10, 4));
    f.session.demarrer();
    {
        SessionConfig::TirageEnCours tirage(f.session);
        tirage.compter();
        tirage.connaitre(1);
        f.session.fermer();
        QVERIFY(f.session.ecrireALaFermeture());
        QCOMPARE(f.lireReglages(), avecComptes("Francais", 11, 5));
        tirage.compterCorrespondances(1);
    }
    f.session.ecrire();
    QCOMPARE(f.lireReglages(), avecComptes("Francais", 11, 5));
}

QTEST_MAIN(ConfigurationTest)
#include "configuration_test.moc"
