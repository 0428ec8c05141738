#include "game/Config.h"
#include "tests/support/Fenetres.h"
#include "tests/support/Fixture.h"
#include "tests/support/Suite.h"
#include "windows/Langueform.h"
#include "windows/Main.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>

using Fenetres::enfant;

Q_DECLARE_METATYPE(Qt::Key)

namespace {

QStringList entrees(const QListWidget* liste)
{
    QStringList textes;
    for (int i = 0; i < liste->count(); ++i)
        textes.append(liste->item(i)->text());
    return textes;
}

// Options > Languages from the main window: the chooser it opens.
Langueform* ouvrirChoix(Main& principale)
{
    enfant<QAction>(&principale, QStringLiteral("Langue2"))->trigger();
    return Fenetres::seule<Langueform>();
}

// The chooser open over a French main window whose first drawn box shows a
// number, its list focused as a player would leave it: nothing picked yet.
struct ChoixOuvert {
    ChoixOuvert()
    {
        f.langue(QStringLiteral("Francais"));
        principale.AppLangue();
        enfant<QLineEdit>(&principale, QStringLiteral("Text1(7)"))->setText(QStringLiteral("12"));
        chooser = ouvrirChoix(principale);
        QVERIFY(chooser);
        liste = enfant<QListWidget>(chooser, QStringLiteral("List1"));
        QCOMPARE(entrees(liste), (QStringList { "English", "Francais" }));
        // Gaining the focus makes an entry current, which must not pick it.
        QApplication::setActiveWindow(chooser);
        liste->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.registre.Config.Langue, QStringLiteral("Francais"));
        QVERIFY(chooser->isVisible());
        pret = true;
    }

    // The pick applied to the main window and the chooser closed.
    void verifier(const QString& langue, const QString& valeurs)
    {
        QCOMPARE(f.registre.Config.Langue, langue);
        QCOMPARE(f.fichierLangue.chemin(), f.programme(QStringLiteral("Langues/") + langue + QStringLiteral(".lng")));
        QCOMPARE(enfant<QLabel>(&principale, QStringLiteral("Label1"))->text(), valeurs);
        // The language applies again even when it is the one in use: the
        // drawn boxes show "?" once more.
        QCOMPARE(enfant<QLineEdit>(&principale, QStringLiteral("Text1(7)"))->text(), QStringLiteral("?"));
        QVERIFY(!chooser || !chooser->isVisible());
        QVERIFY2(f.plateforme.ecarts().isEmpty(), qPrintable(f.plateforme.ecarts()));
    }

    Fixture f;
    Main principale { f.contexte };
    QPointer<Langueform> chooser;
    QListWidget* liste = nullptr;
    bool pret = false;
};

} // namespace

class LangueformTest : public Suite {
    Q_OBJECT
private slots:
    void liste_data();
    void liste();
    void choixAuClavier_data();
    void choixAuClavier();
    void choixALaSouris_data();
    void choixALaSouris();
    void dossierIllisible_data();
    void dossierIllisible();
};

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

    Fixture f;
    QVERIFY(QDir(f.programme(QStringLiteral("Langues"))).removeRecursively());
    QVERIFY(QDir().mkpath(f.programme(QStringLiteral("Langues"))));
    for (const QString& nom : fichiers) {
        if (nom.endsWith(u'/'))
            QVERIFY(QDir().mkpath(f.programme(QStringLiteral("Langues/") + nom)));
        else
            f.ecrire(QStringLiteral("Langues/") + nom, "[Vrel - Vobi - Main]\r\n");
    }
    f.langue();
    Main principale(f.contexte);

    Langueform* chooser = ouvrirChoix(principale);

    QVERIFY(chooser);
    const auto* liste = enfant<QListWidget>(chooser, QStringLiteral("List1"));
    QCOMPARE(entrees(liste), attendus);
    QVERIFY(liste->selectedItems().isEmpty());
    QVERIFY2(f.plateforme.ecarts().isEmpty(), qPrintable(f.plateforme.ecarts()));
    chooser->close();
}

void LangueformTest::choixAuClavier_data()
{
    QTest::addColumn<int>("courante");  // the entry made current first; -1: none
    QTest::addColumn<Qt::Key>("touche");
    QTest::addColumn<QString>("langue");
    QTest::addColumn<QString>("valeurs");  // the main window's Label1 afterwards

    QTest::newRow("lettre") << -1 << Qt::Key_E << "English" << "Your numbers:";
    QTest::newRow("fleche") << 1 << Qt::Key_Up << "English" << "Your numbers:";
    QTest::newRow("fleche, langue en cours") << 0 << Qt::Key_Down << "Francais" << QString::fromUtf8("Vos numéros :");
}

// A pick from the keyboard applies at once to the main window and closes
// the chooser.
void LangueformTest::choixAuClavier()
{
    QFETCH(int, courante);
    QFETCH(Qt::Key, touche);
    QFETCH(QString, langue);
    QFETCH(QString, valeurs);

    ChoixOuvert choix;
    QVERIFY(choix.pret);
    if (courante >= 0)
        choix.liste->setCurrentRow(courante, QItemSelectionModel::NoUpdate);
    QTest::keyClick(choix.liste, touche);

    choix.verifier(langue, valeurs);
}

void LangueformTest::choixALaSouris_data()
{
    QTest::addColumn<int>("entree");
    QTest::addColumn<QString>("langue");
    QTest::addColumn<QString>("valeurs");

    QTest::newRow("autre langue") << 0 << "English" << "Your numbers:";
    QTest::newRow("langue en cours") << 1 << "Francais" << QString::fromUtf8("Vos numéros :");
}

// A click on an entry picks it, as the keyboard does.
void LangueformTest::choixALaSouris()
{
    QFETCH(int, entree);
    QFETCH(QString, langue);
    QFETCH(QString, valeurs);

    ChoixOuvert choix;
    QVERIFY(choix.pret);
    const QRect zone = choix.liste->visualItemRect(choix.liste->item(entree));
    QTest::mouseClick(choix.liste->viewport(), Qt::LeftButton, {}, zone.center());

    choix.verifier(langue, valeurs);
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

    Fixture f;
    f.langue();
    // The texts come from a language file that survives the folder's removal.
    f.ecrire(QStringLiteral("Francais.lng"), "[Vrel - Vobi - Langue]\r\nLangue=Langue\r\nSelLangue=Choix\r\n"
                                            "[Vrel - Vobi - Main]\r\nMsgErreur=Erreur\r\n");
    f.fichierLangue = FichierLangue(f.programme(QStringLiteral("Francais.lng")));
    QVERIFY(QDir(f.programme(QStringLiteral("Langues"))).removeRecursively());
    if (fichierALaPlace)
        f.ecrire(QStringLiteral("Langues"), "x");
    PlateformeTest& p = f.plateforme;
    p.attendre(QStringLiteral("Erreur [BUG]"), Plateforme::Reponse::Non, [](const PlateformeTest::Boite& b) {
        QVERIFY2(b.texte.contains(QLatin1String("ID : 17")), qPrintable(b.texte));
    });
    Main principale(f.contexte);

    Langueform* chooser = ouvrirChoix(principale);

    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QVERIFY(chooser);
    QCOMPARE(chooser->windowTitle(), QStringLiteral("Langue"));
    QCOMPARE(enfant<QLabel>(chooser, QStringLiteral("Label1"))->text(), QStringLiteral("Choix"));
    QCOMPARE(enfant<QListWidget>(chooser, QStringLiteral("List1"))->count(), 0);
    chooser->close();
}

QTEST_MAIN(LangueformTest)
#include "langueform_test.moc"
