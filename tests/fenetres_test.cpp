/*
 * Qt Test suite for the About and Rules windows opened from the main window's Help actions. Each
 * test builds a Fixture, loads a language file into it, constructs Main on the fixture's context,
 * triggers a QAction found by object name, and then takes the one open window of the expected type
 * through Fenetres::seule. Checks read child widgets by object name through enfant. Most tests end
 * by requiring the test platform's ecarts() text to be empty. Each test closes the windows it
 * opened before its Fixture and Main go out of scope.
 */
#include "base/Adresses.h"
#include "base/Metadonnees.h"
#include "tests/support/Fenetres.h"
#include "tests/support/Fixture.h"
#include "tests/support/Suite.h"
#include "windows/Apropos2.h"
#include "windows/Main.h"
#include "windows/Regles1.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

using Fenetres::enfant;

namespace {

// Walks the editor's document block by block, one string per paragraph, so an empty line between
// breaks shows as an empty string; "Un", "Deux", "", "Trois" is how four paragraphs with an empty
// third come back.
QStringList lignes(const QPlainTextEdit* texte)
{
    QStringList resultat;
    for (QTextBlock b = texte->document()->begin(); b.isValid(); b = b.next())
        resultat.append(b.text());
    return resultat;
}

// Help > About from the main window: the window it opens.
Apropos2* ouvrirApropos(Main& principale)
{
    // Triggering the action runs what the menu item runs without showing the menu; callers check
    // the returned window with QVERIFY before they use it.
    enfant<QAction>(&principale, QStringLiteral("Apropos"))->trigger();
    return Fenetres::seule<Apropos2>();
}

// Same as ouvrirApropos, for the action named Regles and the Regles1 window; reglesDeuxFois
// compares a second call's result with the first one.
Regles1* ouvrirRegles(Main& principale)
{
    enfant<QAction>(&principale, QStringLiteral("Regles"))->trigger();
    return Fenetres::seule<Regles1>();
}

} // namespace

class FenetresTest : public Suite {
    Q_OBJECT
private slots:
    void ligneVersion_data();
    void ligneVersion();
    void apropos();
    void descriptionEntiere_data();
    void descriptionEntiere();
    void liens_data();
    void liens();
    void regles();
    void reglesDeuxFois();
};

void FenetresTest::ligneVersion_data()
{
    QTest::addColumn<int>("majeure");
    QTest::addColumn<int>("mineure");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("ligne");

    QTest::newRow("cette version") << 2 << 0 << 4 << "Version 2.0.0.4";
    QTest::newRow("revision a deux chiffres") << 2 << 1 << 12 << "Version 2.1.0.12";
}

void FenetresTest::ligneVersion()
{
    QFETCH(int, majeure);
    QFETCH(int, mineure);
    QFETCH(int, revision);
    QFETCH(QString, ligne);
    // The static formatter is called directly, without opening a window.
    QCOMPARE(Apropos2::ligneVersion(majeure, mineure, revision), ligne);
}

// Help > About: the caption from the language file, then the application's
// own title, version and description lines.
void FenetresTest::apropos()
{
    // langue() loads the language file the window caption is read from.
    Fixture f;
    f.langue();
    PlateformeTest& p = f.plateforme;
    Main principale(f.contexte);

    Apropos2* apropos = ouvrirApropos(principale);

    QVERIFY(apropos);
    QCOMPARE(apropos->objectName(), QStringLiteral("Apropos2"));
    QCOMPARE(apropos->windowTitle(), QString::fromUtf8("À propos de Vobi v2"));
    QCOMPARE(enfant<QLabel>(apropos, QStringLiteral("Label9"))->text(), QStringLiteral("Vobi"));
    QCOMPARE(enfant<QLabel>(apropos, QStringLiteral("Label11"))->text(), QStringLiteral("Version 2.0.0.4"));
    const QLabel* description = enfant<QLabel>(apropos, QStringLiteral("Label12"));
    QCOMPARE(description->text().split(u'\n'),
        (QStringList { QString::fromUtf8(Metadonnees::Description), QStringLiteral("Vrel Interactives"),
            QString::fromUtf8(Metadonnees::Copyright) }));
    QVERIFY(description->wordWrap());
    const QLabel* logo = enfant<QLabel>(apropos, QStringLiteral("Image1"));
    // The logo must have loaded and must keep its transparency, so a picture without an alpha
    // channel fails here.
    QVERIFY(!logo->pixmap().isNull());
    QVERIFY(logo->pixmap().hasAlphaChannel());
    // When ecarts() is not empty, its text becomes the failure message.
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    apropos->close();
}

void FenetresTest::descriptionEntiere_data()
{
    // Point sizes set on the description font, from the design's size up to well above it.
    QTest::addColumn<qreal>("points");
    QTest::newRow("the design's type") << 8.25;
    QTest::newRow("a taller face, as Wine's") << 11.0;
    QTest::newRow("much taller") << 14.0;
}

// About's description, maker and copyright show whole, the last line
// included, in the design's rectangle and window, whatever the type's size.
void FenetresTest::descriptionEntiere()
{
    QFETCH(qreal, points);
    Fixture f;
    f.langue();
    Main principale(f.contexte);
    Apropos2* apropos = ouvrirApropos(principale);
    QVERIFY(apropos);
    auto* description = enfant<QLabel>(apropos, QStringLiteral("Label12"));
    const QSize taille = apropos->size();
    const QRect place = description->geometry();
    // The font is enlarged after the window has already loaded once.
    QFont police = description->font();
    police.setPointSizeF(points);
    description->setFont(police);
    // Form_Load is run again so the window lays the description out with the new font; the checks
    // below expect the window size and the label rectangle to stay as they were.
    apropos->Form_Load();
    QCOMPARE(apropos->size(), taille);
    QCOMPARE(description->geometry(), place);
    // heightForWidth gives the height the wrapped text needs at the label's content width; it must
    // not be more than the content height, or the last line would be cut. The message shows both
    // heights and the point size in use.
    QVERIFY2(description->heightForWidth(description->contentsRect().width()) <= description->contentsRect().height(),
        qPrintable(QStringLiteral("%1 px for %2 px at %3 pt").arg(description->heightForWidth(description->contentsRect().width()))
                .arg(description->contentsRect().height()).arg(description->font().pointSizeF())));
    // The size may be lowered to fit, but never below 6 points and never above the size the test
    // set.
    QVERIFY(description->font().pointSizeF() >= 6);
    QVERIFY(description->font().pointSizeF() <= points);
    apropos->close();
}

void FenetresTest::liens_data()
{
    // Each row gives the label's object name, its shown text and tooltip, the address it should
    // open and the ID the error box must quote.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<QString>("id");

    QTest::newRow("site de la societe") << "Label4" << Adresses::SiteSociete << Adresses::SiteSociete << "16";
    QTest::newRow("site du produit") << "Label13" << Adresses::SiteProduit << Adresses::SiteProduit << "14";
    // The mail link shows a word rather than the address and opens the address with mailto: put in
    // front.
    QTest::newRow("courriel") << "Label14" << "Email" << QStringLiteral("mailto:") + QString::fromLatin1(Adresses::Email) << "15";
}

// A click on a link opens its address and leaves the window as it was; an
// address that cannot be opened is reported under the link's own ID.
void FenetresTest::liens()
{
    QFETCH(QString, label);
    QFETCH(QString, texte);
    QFETCH(QString, adresse);
    QFETCH(QString, id);

    Fixture f;
    f.langue();
    PlateformeTest& p = f.plateforme;
    Main principale(f.contexte);
    Apropos2* apropos = ouvrirApropos(principale);
    QVERIFY(apropos);
    auto* lien = enfant<QLabel>(apropos, label);
    QCOMPARE(lien->text(), texte);
    QCOMPARE(lien->toolTip(), texte);
    QCOMPARE(lien->cursor().shape(), Qt::PointingHandCursor);

    // The click must record exactly one address on the test platform and leave the same single
    // About window open.
    QTest::mouseClick(lien, Qt::LeftButton);
    QCOMPARE(p.adresses, QStringList { adresse });
    QCOMPARE(Fenetres::seule<Apropos2>(), apropos);

    // lancementImpossible is set so that opening the address fails; attendre expects a box with
    // that title, answers it Non, and runs the lambda on it to check that the text holds "ID : ",
    // the row's ID and CRLF.
    p.lancementImpossible = true;
    p.attendre(QStringLiteral("Erreur [BUG]"), Plateforme::Reponse::Non, [&id](const PlateformeTest::Boite& b) {
        QVERIFY2(b.texte.contains(QStringLiteral("ID : ") + id + QStringLiteral("\r\n")), qPrintable(b.texte));
    });
    QTest::mouseClick(lien, Qt::LeftButton);
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    // The failed open must not close or replace the About window.
    QCOMPARE(Fenetres::seule<Apropos2>(), apropos);
    apropos->close();
}

// The rules text keeps its line breaks; what the player types there is gone
// once the window is closed with Ok and opened again.
void FenetresTest::regles()
{
    Fixture f;
    // A language file written for this test gives the title and a text whose %CRLF% markers stand
    // for line breaks; two markers back to back make an empty line.
    f.ecrire(QStringLiteral("Langues/Essai.lng"),
        "[Vrel - Vobi - Regles]\r\nTitre=R\xe8gles\r\nTexte=Un%CRLF%Deux%CRLF%%CRLF%Trois\r\n");
    f.langue(QStringLiteral("Essai"));
    PlateformeTest& p = f.plateforme;
    Main principale(f.contexte);
    // Four lines are expected, the third one empty, because of the two adjacent markers.
    const QStringList attendues { "Un", "Deux", "", "Trois" };

    Regles1* regles = ouvrirRegles(principale);
    QVERIFY(regles);
    auto* texte = enfant<QPlainTextEdit>(regles, QStringLiteral("Text1"));
    QCOMPARE(regles->windowTitle(), QString::fromUtf8("Règles"));
    QCOMPARE(lignes(texte), attendues);
    QCOMPARE(texte->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The text can be edited, so typing changes only this window's copy.
    QVERIFY(!texte->isReadOnly());

    // Typed text must reach the editor; the reopen below checks that it does not survive.
    QTest::keyClicks(texte, QStringLiteral("tape"));
    QVERIFY(texte->toPlainText().contains(QLatin1String("tape")));
    // A QPointer turns null when its window is deleted, which is how the test sees that Ok
    // destroyed the window and did not merely hide it.
    QPointer<Regles1> fermee = regles;
    QTest::mouseClick(enfant<QPushButton>(regles, QStringLiteral("Command1")), Qt::LeftButton);
    // Right after the click, no Regles1 counts as open, even before the deferred deletion runs.
    QVERIFY(Fenetres::ouvertes<Regles1>().isEmpty());
    // Unloaded once the event loop runs again, as it does before any menu command.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!fermee);

    // A new window is built from the language text again, so the four original lines come back.
    regles = ouvrirRegles(principale);
    QVERIFY(regles);
    QCOMPARE(lignes(enfant<QPlainTextEdit>(regles, QStringLiteral("Text1"))), attendues);
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    regles->close();
}

// Help > Rules while the window is open brings that one to the front and
// does not load it again.
void FenetresTest::reglesDeuxFois()
{
    Fixture f;
    f.langue();
    PlateformeTest& p = f.plateforme;
    Main principale(f.contexte);

    Regles1* regles = ouvrirRegles(principale);
    QVERIFY(regles);
    auto* texte = enfant<QPlainTextEdit>(regles, QStringLiteral("Text1"));
    // This instance's text is marked, so a reload would show up as the text changing.
    texte->setPlainText(QStringLiteral("modifie"));
    Apropos2* apropos = ouvrirApropos(principale);
    // Opening About makes it the active window, so the later activation of Rules shows that the
    // second command raised it.
    QVERIFY(QTest::qWaitForWindowActive(apropos));

    // The second trigger must return the same pointer, with one Regles1 open and its marked text
    // kept.
    QCOMPARE(ouvrirRegles(principale), regles);

    QCOMPARE(Fenetres::ouvertes<Regles1>(), QList<Regles1*> { regles });
    QCOMPARE(texte->toPlainText(), QStringLiteral("modifie"));
    // qWaitForWindowActive waits for the window system to activate the window and fails on
    // timeout.
    QVERIFY(QTest::qWaitForWindowActive(regles));
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    regles->close();
    apropos->close();
}

// QTEST_MAIN supplies main() with the application object the widgets need; the moc include
// provides the meta-object for a Q_OBJECT class declared in this .cpp.
QTEST_MAIN(FenetresTest)
#include "fenetres_test.moc"
