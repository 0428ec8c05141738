#include "game/Config.h"
#include "game/Main.h"
#include "lang/Langueform.h"
#include "tests/support/Fenetres.h"
#include "tests/support/Fixture.h"
#include "tests/support/PlateformeTest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace Fonctions;

namespace {

QStringList entrees(const QListWidget* liste)
{
    QStringList textes;
    for (int i = 0; i < liste->count(); ++i)
        textes.append(liste->item(i)->text());
    return textes;
}

} // namespace

class LangueformTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void liste_data();
    void liste();
    void choix_data();
    void choix();
    void dossierIllisible_data();
    void dossierIllisible();
};

void LangueformTest::cleanup()
{
    const QStringList ouvertes = Fenetres::fermerToutes();
    QVERIFY2(ouvertes.isEmpty(), qPrintable(ouvertes.join(u' ')));
}

void LangueformTest::liste_data()
{
    QTest::addColumn<QStringList>("fichiers");
    QTest::addColumn<QStringList>("attendus");

    QTest::newRow("deux langues et un texte")
        << QStringList { "Francais.lng", "English.lng", "readme.txt" } << QStringList { "English", "Francais" };
    QTest::newRow("extension en majuscules") << QStringList { "Deutsch.LNG", "Francais.lng" } << QStringList { "Francais" };
    QTest::newRow("extension plus longue") << QStringList { "abc.xlng" } << QStringList {};
    QTest::newRow("fichier nomme lng") << QStringList { "English.lng", "lng", "Francais.lng" }
                                       << QStringList { "English", "Francais" };
    QTest::newRow("fichier .lng") << QStringList { ".lng" } << QStringList { "" };
    QTest::newRow("sous-dossier") << QStringList { "Dossier.lng/" } << QStringList {};
    QTest::newRow("dossier vide") << QStringList {} << QStringList {};
}

// What the chooser lists, and that nothing else in the folder raises a box.
void LangueformTest::liste()
{
    QFETCH(QStringList, fichiers);
    QFETCH(QStringList, attendus);

    Fixture fixture;
    QVERIFY(QDir(fixture.programme(QStringLiteral("Langues"))).removeRecursively());
    QVERIFY(QDir().mkpath(fixture.programme(QStringLiteral("Langues"))));
    for (const QString& nom : fichiers) {
        if (nom.endsWith(u'/'))
            QVERIFY(QDir().mkpath(fixture.programme(QStringLiteral("Langues/") + nom)));
        else
            fixture.ecrire(QStringLiteral("Langues/") + nom, "[Vrel - Vobi - Main]\r\n");
    }
    fixture.langue();
    PlateformeTest plateforme;
    Main principale;

    principale.Langue2->trigger();

    Langueform* chooser = Fenetres::seule<Langueform>();
    QVERIFY(chooser);
    QCOMPARE(entrees(chooser->List1), attendus);
    QVERIFY(chooser->List1->selectedItems().isEmpty());
    QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));
    chooser->close();
}

void LangueformTest::choix_data()
{
    QTest::addColumn<QString>("geste");
    QTest::addColumn<QString>("langue");
    QTest::addColumn<QString>("valeurs");  // the main window's Label1 afterwards

    QTest::newRow("lettre") << "E" << "English" << "Your numbers:";
    QTest::newRow("fleche") << "haut" << "English" << "Your numbers:";
    // The language in use applies again: the drawn boxes show "?" once more.
    QTest::newRow("souris, langue en cours") << "clic Francais" << "Francais" << QString::fromUtf8("Vos numéros :");
}

// A pick applies at once to the main window and closes the chooser.
void LangueformTest::choix()
{
    QFETCH(QString, geste);
    QFETCH(QString, langue);
    QFETCH(QString, valeurs);

    Fixture fixture;
    fixture.langue(QStringLiteral("Francais"));
    PlateformeTest plateforme;
    Main principale;
    principale.AppLangue();
    principale.Text1(7)->setText(QStringLiteral("12"));

    principale.Langue2->trigger();
    QPointer<Langueform> chooser = Fenetres::seule<Langueform>();
    QVERIFY(chooser);
    QListWidget* liste = chooser->List1;
    QCOMPARE(entrees(liste), (QStringList { "English", "Francais" }));
    // Gaining the focus makes an entry current, which must not pick it.
    QApplication::setActiveWindow(chooser);
    liste->setFocus(Qt::TabFocusReason);
    QCOMPARE(Config.Langue, QStringLiteral("Francais"));
    QVERIFY(chooser->isVisible());

    if (geste == QLatin1String("E")) {
        QTest::keyClick(liste, Qt::Key_E);
    } else if (geste == QLatin1String("haut")) {
        liste->setCurrentRow(1, QItemSelectionModel::NoUpdate);
        QTest::keyClick(liste, Qt::Key_Up);
    } else {
        const QRect zone = liste->visualItemRect(liste->item(1));
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, zone.center());
    }

    QCOMPARE(Config.Langue, langue);
    QCOMPARE(FichierLangue, fixture.programme(QStringLiteral("Langues/") + langue + QStringLiteral(".lng")));
    QCOMPARE(principale.Label1->text(), valeurs);
    QCOMPARE(principale.Text1(7)->text(), QStringLiteral("?"));
    QVERIFY(!chooser || !chooser->isVisible());
    QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));
}

void LangueformTest::dossierIllisible_data()
{
    QTest::addColumn<bool>("fichierALaPlace");

    QTest::newRow("dossier absent") << false;
    QTest::newRow("fichier nomme Langues") << true;
}

// Without a Langues folder the load fails with report 17; the chooser still
// opens with its texts and an empty list.
void LangueformTest::dossierIllisible()
{
    QFETCH(bool, fichierALaPlace);

    Fixture fixture;
    fixture.langue();
    // The texts come from a language file that survives the folder's removal.
    fixture.ecrire(QStringLiteral("Francais.lng"), "[Vrel - Vobi - Langue]\r\nLangue=Langue\r\nSelLangue=Choix\r\n"
                                                  "[Vrel - Vobi - Main]\r\nMsgErreur=Erreur\r\n");
    FichierLangue = fixture.programme(QStringLiteral("Francais.lng"));
    QVERIFY(QDir(fixture.programme(QStringLiteral("Langues"))).removeRecursively());
    if (fichierALaPlace)
        fixture.ecrire(QStringLiteral("Langues"), "x");
    PlateformeTest plateforme;
    plateforme.attendre(QStringLiteral("Erreur [BUG]"), Plateforme::Reponse::Non, [](const PlateformeTest::Boite& b) {
        QVERIFY2(b.texte.contains(QLatin1String("ID : 17")), qPrintable(b.texte));
    });
    Main principale;

    principale.Langue2->trigger();

    QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));
    Langueform* chooser = Fenetres::seule<Langueform>();
    QVERIFY(chooser);
    QCOMPARE(chooser->windowTitle(), QStringLiteral("Langue"));
    QCOMPARE(chooser->Label1->text(), QStringLiteral("Choix"));
    QCOMPARE(chooser->List1->count(), 0);
    chooser->close();
}

QTEST_MAIN(LangueformTest)
#include "langueform_test.moc"
