/*
 * Tests that Main::AppLangue takes every main-window text from its own key in the chosen language
 * file, shows nothing for a missing key or file, and rereads the file on each call. Each test
 * builds a Fixture, writes a language file through it, picks a language, then builds or refreshes
 * a Main and reads the controls back by object name. Message boxes that a draw shows are announced
 * to the fixture's plateforme beforehand, and its ecarts() must come back empty at the end.
 */
#include "base/Sections.h"
#include "game/Config.h"
#include "tests/support/Fenetres.h"
#include "tests/support/Fixture.h"
#include "tests/support/Suite.h"
#include "windows/Main.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

struct Element {
    const char* cle;       // of the main window's section
    const char* nom;       // the control's object name
    const char* propriete; // where the text shows
};

// Every text AppLangue puts on the main window, by the key it comes from.
const Element Elements[] = {
    { "Valeurs", "Label1", "text" },
    { "Nb1", "Text1(0)", "toolTip" },
    { "Nb2", "Text1(1)", "toolTip" },
    { "Nb3", "Text1(2)", "toolTip" },
    { "Nb4", "Text1(3)", "toolTip" },
    { "Nb5", "Text1(4)", "toolTip" },
    { "Nb6", "Text1(5)", "toolTip" },
    { "Nb7", "Text1(6)", "toolTip" },
    { "Tirer", "Command1", "text" },
    { "Resultat1", "Text1(7)", "text" },
    { "Resultat2", "Text1(8)", "text" },
    { "Resultat3", "Text1(9)", "text" },
    { "Resultat4", "Text1(10)", "text" },
    { "Resultat5", "Text1(11)", "text" },
    { "Resultat6", "Text1(12)", "text" },
    { "Resultat7", "Text1(13)", "text" },
    { "MenuFichiers", "Fichiers", "title" },
    { "MenuOptions", "Options", "title" },
    { "MenuAide", "Aide", "title" },
    { "Quitter", "Quitter", "text" },
    { "Langues", "Langue2", "text" },
    { "UpdateAtStart", "OptUpdate", "text" },
    { "Statistiques", "Statistique", "text" },
    { "StatsAtStart", "Affichestat", "text" },
    { "Update", "Maj", "text" },
    { "Don", "mnu_don", "text" },
    { "Regles", "Regles", "text" },
    { "Apropos", "Apropos", "text" },
};

// Finds the child by its object name and reads the named property as a string: title for menus,
// toolTip for the pick boxes, text for the rest.
QString lire(const Main& m, const Element& e)
{
    return Fenetres::enfant<QObject>(&m, QString::fromLatin1(e.nom))->property(e.propriete).toString();
}

// A language file whose every main-window key reads "<key> text", but for
// the keys left out.
QByteArray fichierLangue(const QStringList& absentes)
{
    // Builds the file in CRLF lines under the main window's section; each key kept gets "<key>
    // text", e.g. "Nb3=Nb3 text".
    QByteArray contenu = "[Vrel - Vobi - Main]\r\n";
    for (const Element& e : Elements)
        if (!absentes.contains(QLatin1String(e.cle)))
            contenu += QByteArray(e.cle) + '=' + e.cle + " text\r\n";
    return contenu;
}

// Fills pick boxes 0 to 6 with 10 to 16, then registers the result box, titled by TitreResult and
// answered Ok, before the click that shows it.
void tirer(Main& m, Fixture& f)
{
    for (int i = 0; i < 7; ++i)
        Fenetres::boite(m, i)->setText(QString::number(10 + i));
    f.plateforme.attendre(f.texte(Sections::Main, QStringLiteral("TitreResult")), Plateforme::Reponse::Ok);
    m.Command1_Click();
}

} // namespace

class ApplangueTest : public Suite {
    Q_OBJECT
private slots:
    void chaqueElementDeSaCle_data();
    void chaqueElementDeSaCle();
    void apresUnTirage();
    void fichierModifieEnCours();
};

void ApplangueTest::chaqueElementDeSaCle_data()
{
    QTest::addColumn<QString>("langue");
    QTest::addColumn<QStringList>("absentes");
    QTest::addColumn<int>("textes");  // elements that show a text

    // Elements holds 28 entries, so a complete file lights all 28; leaving out 5 keys gives 23; a
    // language with no file gives 0.
    QTest::newRow("complete file") << "Essai" << QStringList {} << 28;
    QTest::newRow("some keys missing") << "Essai" << QStringList { "Nb3", "Tirer", "Resultat7", "MenuAide", "Don" } << 23;
    QTest::newRow("no file") << "Introuvable" << QStringList {} << 0;
}

// Each element shows the text of its own key, and nothing when the key or
// the file is missing.
void ApplangueTest::chaqueElementDeSaCle()
{
    QFETCH(QString, langue);
    QFETCH(QStringList, absentes);
    QFETCH(int, textes);

    Fixture f;
    Main m(f.contexte);
    // The file is written for every row, so in the no-file row the 0 comes from the language name
    // pointing at no file, not from an empty folder.
    f.ecrire(QStringLiteral("Langues/Essai.lng"), fichierLangue(absentes));
    f.langue(langue);

    m.AppLangue();

    int vus = 0;
    for (const Element& e : Elements) {
        const QString cle = QString::fromLatin1(e.cle);
        const QString texte = lire(m, e);
        // The first check ties the shown text to the fixture's reading of the same key; the second
        // pins it to this key's own value or nothing, so a missing key cannot show another key's
        // text.
        QVERIFY2(texte == f.texte(Sections::Main, cle), qPrintable(QStringLiteral("%1: \"%2\"").arg(cle, texte)));
        QVERIFY2(texte.isEmpty() || texte == cle + QStringLiteral(" text"), qPrintable(cle));
        vus += !texte.isEmpty();
    }
    QCOMPARE(vus, textes);
    // The title does not come from the language file, whatever the row.
    QCOMPARE(m.windowTitle(), QStringLiteral("Vrel Vobi"));
    QVERIFY2(f.plateforme.ecarts().isEmpty(), qPrintable(f.plateforme.ecarts()));
}

// A change of language after a draw: the drawn boxes go back to their
// language texts; the picks and the check marks stay.
void ApplangueTest::apresUnTirage()
{
    Fixture f;
    f.langue();
    Main m(f.contexte);
    m.AppLangue();
    auto* optUpdate = Fenetres::enfant<QAction>(&m, QStringLiteral("OptUpdate"));
    optUpdate->setChecked(true);
    tirer(m, f);
    // The draw put a positive number in box 7, so the language change below has a result to
    // replace.
    QVERIFY(Fenetres::boite(m, 7)->text().toInt() > 0);

    f.langue(QStringLiteral("English"));
    m.AppLangue();

    for (int i = 0; i < 7; ++i) {
        QCOMPARE(Fenetres::boite(m, i)->text(), QString::number(10 + i));
        // Picks keep 10 to 16, while result boxes 7 to 13 go back to the English Resultat1 to
        // Resultat7 texts.
        QCOMPARE(Fenetres::boite(m, 7 + i)->text(), f.texte(Sections::Main, QStringLiteral("Resultat%1").arg(i + 1)));
    }
    QCOMPARE(Fenetres::enfant<QPushButton>(&m, QStringLiteral("Command1"))->text(), QStringLiteral("&Draw"));
    QVERIFY(optUpdate->isChecked());
    // Affichestat was never checked, and the language change must not check it.
    QVERIFY(!Fenetres::enfant<QAction>(&m, QStringLiteral("Affichestat"))->isChecked());
    QVERIFY2(f.plateforme.ecarts().isEmpty(), qPrintable(f.plateforme.ecarts()));
}

void ApplangueTest::fichierModifieEnCours()
{
    Fixture f;
    PlateformeTest& p = f.plateforme;
    Main m(f.contexte);
    auto* command1 = Fenetres::enfant<QPushButton>(&m, QStringLiteral("Command1"));
    f.ecrire(QStringLiteral("Langues/Essai.lng"),
        "[Vrel - Vobi - Main]\r\nTirer=Avant\r\nIncVal=Valeur\r\nMsgErreur=Erreur avant\r\n");
    f.langue(QStringLiteral("Essai"));
    m.AppLangue();
    QCOMPARE(command1->text(), QStringLiteral("Avant"));

    // The same file is rewritten between two AppLangue calls, so the second call must read the new
    // contents; the byte \xe8 is expected to show as "è" in "Après".
    f.ecrire(QStringLiteral("Langues/Essai.lng"),
        "[Vrel - Vobi - Main]\r\nTirer=Apr\xe8s\r\nIncVal=Valeur\r\nMsgErreur=Erreur apr\xe8s\r\n");
    m.AppLangue();
    QCOMPARE(command1->text(), QStringLiteral("Après"));

    // Empty picks: the error box takes its title from the edited file.
    p.attendre(QStringLiteral("Erreur après"), Plateforme::Reponse::Ok);
    m.Command1_Click();
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
}

QTEST_MAIN(ApplangueTest)
#include "applangue_test.moc"
