#include "files/Profil.h"
#include "game/Config.h"
#include "game/Main.h"
#include "tests/support/Fixture.h"
#include "tests/support/PlateformeTest.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace Fonctions;

namespace {

const QString SectionMain = QStringLiteral("Vrel - Vobi - Main");

// Every text AppLangue puts on the main window, by the key it comes from.
QList<std::pair<QString, QString>> textesParCle(const Main& m)
{
    QList<std::pair<QString, QString>> t;
    t.append({ QStringLiteral("Valeurs"), m.Label1->text() });
    for (int i = 0; i < 7; ++i)
        t.append({ QStringLiteral("Nb%1").arg(i + 1), m.Text1(i)->toolTip() });
    t.append({ QStringLiteral("Tirer"), m.Command1->text() });
    for (int i = 0; i < 7; ++i)
        t.append({ QStringLiteral("Resultat%1").arg(i + 1), m.Text1(7 + i)->text() });
    t.append({ QStringLiteral("MenuFichiers"), m.Fichiers->title() });
    t.append({ QStringLiteral("MenuOptions"), m.Options->title() });
    t.append({ QStringLiteral("MenuAide"), m.Aide->title() });
    t.append({ QStringLiteral("Quitter"), m.Quitter->text() });
    t.append({ QStringLiteral("Langues"), m.Langue2->text() });
    t.append({ QStringLiteral("UpdateAtStart"), m.OptUpdate->text() });
    t.append({ QStringLiteral("Statistiques"), m.Statistique->text() });
    t.append({ QStringLiteral("StatsAtStart"), m.Affichestat->text() });
    t.append({ QStringLiteral("Update"), m.Maj->text() });
    t.append({ QStringLiteral("Don"), m.mnu_don->text() });
    t.append({ QStringLiteral("Regles"), m.Regles->text() });
    t.append({ QStringLiteral("Apropos"), m.Apropos->text() });
    return t;
}

// A language file whose every main-window key reads "<key> text", but for
// the keys left out.
QByteArray fichierLangue(const QStringList& cles, const QStringList& absentes = {})
{
    QByteArray contenu = "[Vrel - Vobi - Main]\r\n";
    for (const QString& cle : cles)
        if (!absentes.contains(cle))
            contenu += cle.toLatin1() + '=' + cle.toLatin1() + " text\r\n";
    return contenu;
}

void tirer(Main& m, PlateformeTest& p)
{
    for (int i = 0; i < 7; ++i)
        m.Text1(i)->setText(QString::number(10 + i));
    p.attendre(TexteLangue(SectionMain, QStringLiteral("TitreResult")), Plateforme::Reponse::Ok);
    m.Command1_Click();
}

} // namespace

class ApplangueTest : public QObject {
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

    QTest::newRow("complete file") << "Essai" << QStringList {};
    QTest::newRow("some keys missing") << "Essai"
                                       << QStringList { "Nb3", "Tirer", "Resultat7", "MenuAide", "Don" };
    QTest::newRow("no file") << "Introuvable" << QStringList {};
}

void ApplangueTest::chaqueElementDeSaCle()
{
    QFETCH(QString, langue);
    QFETCH(QStringList, absentes);

    Fixture f;
    PlateformeTest p;
    Main m;
    QStringList cles;
    for (const auto& [cle, texte] : textesParCle(m))
        cles.append(cle);
    f.ecrire(QStringLiteral("Langues/Essai.lng"), fichierLangue(cles, absentes));
    f.langue(langue);
    const bool fichier = langue == QStringLiteral("Essai");

    m.AppLangue();

    QCOMPARE(cles.size(), 28);
    for (const auto& [cle, texte] : textesParCle(m)) {
        const QString attendu = fichier && !absentes.contains(cle) ? cle + QStringLiteral(" text") : QString();
        QVERIFY2(texte == attendu, qPrintable(QStringLiteral("%1: \"%2\"").arg(cle, texte)));
    }
    QCOMPARE(m.windowTitle(), QStringLiteral("Vrel Vobi"));
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
}

// A change of language after a draw: the drawn boxes go back to their
// language texts; the picks and the check marks stay.
void ApplangueTest::apresUnTirage()
{
    Fixture f;
    f.langue();
    PlateformeTest p;
    Main m;
    m.AppLangue();
    m.OptUpdate->setChecked(true);
    tirer(m, p);
    QVERIFY(m.Text1(7)->text().toInt() > 0);

    f.langue(QStringLiteral("English"));
    m.AppLangue();

    for (int i = 0; i < 7; ++i) {
        QCOMPARE(m.Text1(i)->text(), QString::number(10 + i));
        QCOMPARE(m.Text1(7 + i)->text(), TexteLangue(SectionMain, QStringLiteral("Resultat%1").arg(i + 1)));
    }
    QCOMPARE(m.Command1->text(), TexteLangue(SectionMain, QStringLiteral("Tirer")));
    QVERIFY(m.OptUpdate->isChecked());
    QVERIFY(!m.Affichestat->isChecked());
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
}

void ApplangueTest::fichierModifieEnCours()
{
    Fixture f;
    PlateformeTest p;
    Main m;
    f.ecrire(QStringLiteral("Langues/Essai.lng"),
        "[Vrel - Vobi - Main]\r\nTirer=Avant\r\nIncVal=Valeur\r\nMsgErreur=Erreur avant\r\n");
    f.langue(QStringLiteral("Essai"));
    m.AppLangue();
    QCOMPARE(m.Command1->text(), QStringLiteral("Avant"));

    f.ecrire(QStringLiteral("Langues/Essai.lng"),
        "[Vrel - Vobi - Main]\r\nTirer=Apr\xe8s\r\nIncVal=Valeur\r\nMsgErreur=Erreur apr\xe8s\r\n");
    m.AppLangue();
    QCOMPARE(m.Command1->text(), QStringLiteral("Après"));

    // Empty picks: the error box takes its title from the edited file.
    p.attendre(QStringLiteral("Erreur après"), Plateforme::Reponse::Ok);
    m.Command1_Click();
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
}

QTEST_MAIN(ApplangueTest)
#include "applangue_test.moc"
