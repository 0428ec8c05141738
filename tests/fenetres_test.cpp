#include "game/Adresses.h"
#include "game/Config.h"
#include "game/Main.h"
#include "game/Metadonnees.h"
#include "tests/support/Fenetres.h"
#include "tests/support/Fixture.h"
#include "tests/support/PlateformeTest.h"
#include "windows/Apropos2.h"
#include "windows/Regles1.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

using namespace Fonctions;

namespace {

QStringList lignes(const QPlainTextEdit* texte)
{
    QStringList resultat;
    for (QTextBlock b = texte->document()->begin(); b.isValid(); b = b.next())
        resultat.append(b.text());
    return resultat;
}

} // namespace

class FenetresTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void ligneVersion_data();
    void ligneVersion();
    void apropos();
    void liens_data();
    void liens();
    void regles();
    void reglesDeuxFois();
};

void FenetresTest::cleanup()
{
    const QStringList ouvertes = Fenetres::fermerToutes();
    QVERIFY2(ouvertes.isEmpty(), qPrintable(ouvertes.join(u' ')));
}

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
    QCOMPARE(Apropos2::LigneVersion(majeure, mineure, revision), ligne);
}

// Help > About: the caption from the language file, then the application's
// own title, version and description lines.
void FenetresTest::apropos()
{
    Fixture fixture;
    fixture.langue();
    PlateformeTest plateforme;
    Main principale;

    principale.Apropos->trigger();

    Apropos2* apropos = Fenetres::seule<Apropos2>();
    QVERIFY(apropos);
    QCOMPARE(apropos->objectName(), QStringLiteral("Apropos2"));
    QCOMPARE(apropos->windowTitle(), QString::fromUtf8("À propos de Vobi v2"));
    QCOMPARE(apropos->Label9->text(), QStringLiteral("Vobi"));
    QCOMPARE(apropos->Label11->text(), QStringLiteral("Version 2.0.0.4"));
    QCOMPARE(apropos->Label12->text().split(u'\n'),
        (QStringList { QString::fromUtf8(Metadonnees::Description), QStringLiteral("Vrel Interactives"),
            QString::fromUtf8(Metadonnees::Copyright) }));
    QVERIFY(apropos->Label12->wordWrap());
    QVERIFY(!apropos->Image1->pixmap().isNull());
    QVERIFY(apropos->Image1->pixmap().hasAlphaChannel());
    QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));
    apropos->close();
}

void FenetresTest::liens_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<QString>("id");

    QTest::newRow("site de la societe") << "Label4" << Adresses::SiteSociete << "16";
    QTest::newRow("site du produit") << "Label13" << Adresses::SiteProduit << "14";
    QTest::newRow("courriel") << "Label14" << QStringLiteral("mailto:") + QString::fromLatin1(Adresses::Email) << "15";
}

// A click on a link opens its address and leaves the window as it was; an
// address that cannot be opened is reported under the link's own ID.
void FenetresTest::liens()
{
    QFETCH(QString, label);
    QFETCH(QString, adresse);
    QFETCH(QString, id);

    Fixture fixture;
    fixture.langue();
    PlateformeTest plateforme;
    Main principale;
    principale.Apropos->trigger();
    Apropos2* apropos = Fenetres::seule<Apropos2>();
    QVERIFY(apropos);
    auto* lien = apropos->findChild<QLabel*>(label);
    QVERIFY(lien);
    QCOMPARE(lien->text(), adresse.startsWith(QLatin1String("mailto:")) ? QStringLiteral("Email") : adresse);
    QCOMPARE(lien->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseClick(lien, Qt::LeftButton);
    QCOMPARE(plateforme.adresses, QStringList { adresse });
    QCOMPARE(Fenetres::seule<Apropos2>(), apropos);

    plateforme.lancementImpossible = true;
    plateforme.attendre(QStringLiteral("Erreur [BUG]"), Plateforme::Reponse::Non, [&id](const PlateformeTest::Boite& b) {
        QVERIFY2(b.texte.contains(QStringLiteral("ID : ") + id + QStringLiteral("\r\n")), qPrintable(b.texte));
    });
    QTest::mouseClick(lien, Qt::LeftButton);
    QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));
    QCOMPARE(Fenetres::seule<Apropos2>(), apropos);
    apropos->close();
}

// The rules text keeps its line breaks; what the player types there is gone
// once the window is closed with Ok and opened again.
void FenetresTest::regles()
{
    Fixture fixture;
    fixture.ecrire(QStringLiteral("Langues/Essai.lng"),
        "[Vrel - Vobi - Regles]\r\nTitre=R\xe8gles\r\nTexte=Un%CRLF%Deux%CRLF%%CRLF%Trois\r\n");
    fixture.langue(QStringLiteral("Essai"));
    PlateformeTest plateforme;
    Main principale;

    principale.Regles->trigger();
    Regles1* regles = Fenetres::seule<Regles1>();
    QVERIFY(regles);
    QCOMPARE(regles->windowTitle(), QString::fromUtf8("Règles"));
    QCOMPARE(lignes(regles->Text1), (QStringList { "Un", "Deux", "", "Trois" }));
    QCOMPARE(regles->Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!regles->Text1->isReadOnly());

    QTest::keyClicks(regles->Text1, QStringLiteral("tape"));
    QVERIFY(regles->Text1->toPlainText().contains(QLatin1String("tape")));
    QPointer<Regles1> fermee = regles;
    QTest::mouseClick(regles->Command1, Qt::LeftButton);
    QVERIFY(Fenetres::ouvertes<Regles1>().isEmpty());
    // Unloaded once the event loop runs again, as it does before any menu command.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!fermee);

    principale.Regles->trigger();
    regles = Fenetres::seule<Regles1>();
    QVERIFY(regles);
    QCOMPARE(lignes(regles->Text1), (QStringList { "Un", "Deux", "", "Trois" }));
    QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));
    regles->close();
}

// Help > Rules while the window is open brings that one to the front and
// does not load it again.
void FenetresTest::reglesDeuxFois()
{
    Fixture fixture;
    fixture.langue();
    PlateformeTest plateforme;
    Main principale;

    principale.Regles->trigger();
    Regles1* regles = Fenetres::seule<Regles1>();
    QVERIFY(regles);
    regles->Text1->setPlainText(QStringLiteral("modifie"));
    principale.Apropos->trigger();
    QVERIFY(QTest::qWaitForWindowActive(Fenetres::seule<Apropos2>()));

    principale.Regles->trigger();

    QCOMPARE(Fenetres::ouvertes<Regles1>(), QList<Regles1*> { regles });
    QCOMPARE(regles->Text1->toPlainText(), QStringLiteral("modifie"));
    QVERIFY(QTest::qWaitForWindowActive(regles));
    QVERIFY2(plateforme.ecarts().isEmpty(), qPrintable(plateforme.ecarts()));
    regles->close();
    Fenetres::seule<Apropos2>()->close();
}

QTEST_MAIN(FenetresTest)
#include "fenetres_test.moc"
