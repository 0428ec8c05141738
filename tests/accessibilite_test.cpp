#include "base/Adresses.h"
#include "base/Sections.h"
#include "lottery/Argent.h"
#include "game/Config.h"
#include "platform/PlateformeQt.h"
#include "tests/support/Fenetres.h"
#include "tests/support/Fixture.h"
#include "tests/support/Suite.h"
#include "windows/Apropos2.h"
#include "windows/Comparaison1.h"
#include "windows/Fenetre.h"
#include "windows/Langueform.h"
#include "windows/Main.h"
#include "windows/Regles1.h"
#include "windows/Simulation1.h"
#include "windows/Stat.h"
#include "windows/Vies1.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <cstdio>

using Fenetres::boite;
using Fenetres::enfant;
using Reponse = Plateforme::Reponse;
using Boutons = Plateforme::Boutons;
using Icone = Plateforme::Icone;

namespace {

// What a screen reader says of the windows in one language.
struct Noms {
    QString pick, regle, tire, tirer, menuAide, quitter, compte1, pourcentTotal, liste, regles;
    QString nombre, resultats, annuler;
};

} // namespace

Q_DECLARE_METATYPE(Plateforme::Reponse)
Q_DECLARE_METATYPE(Plateforme::Boutons)
Q_DECLARE_METATYPE(Plateforme::Icone)
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Noms)

namespace {

// The five windows, open at once, the secondary ones found by type.
struct Ouvertes {
    Stat* stat;
    Langueform* langueform;
    Regles1* regles;
    Apropos2* apropos;
    Simulation1* simulation;
};

Ouvertes ouvrirTout(Main& m)
{
    m.afficherStat();
    m.afficherLangueform();
    m.afficherRegles();
    m.afficherApropos();
    m.afficherSimulation();
    return { Fenetres::seule<Stat>(), Fenetres::seule<Langueform>(), Fenetres::seule<Regles1>(),
        Fenetres::seule<Apropos2>(), Fenetres::seule<Simulation1>() };
}

QPushButton* tirer(const Main& m)
{
    return enfant<QPushButton>(&m, QStringLiteral("Command1"));
}

QAccessibleInterface* acces(QObject* objet)
{
    return QAccessible::queryAccessibleInterface(objet);
}

QString nom(QObject* objet)
{
    return acces(objet)->text(QAccessible::Name);
}

QString description(QObject* objet)
{
    return acces(objet)->text(QAccessible::Description);
}

// A menu item has an interface only as a child of its menu's.
QString nomDansMenu(QMenu* menu, QAction* action)
{
    QAccessibleInterface* iface = acces(menu);
    for (int i = 0; i < iface->childCount(); ++i)
        if (iface->child(i)->object() == action)
            return iface->child(i)->text(QAccessible::Name);
    return QStringLiteral("(not in its menu)");
}

// Containers, and the toolkit's own parts that a screen reader announces by
// their role alone.
bool sansNomPropre(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Client:
    case QAccessible::MenuBar:
    case QAccessible::Pane:  // a table's corner
    case QAccessible::ScrollBar:
    case QAccessible::Separator:
        return true;
    default:
        return false;
    }
}

// Every element under `iface` that a screen reader would speak without a
// name, as a path of design names (or roles where there is none).
void sansNom(QAccessibleInterface* iface, const QString& chemin, QStringList& trouves)
{
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* enfant = iface->child(i);
        if (!enfant)
            continue;
        QString designation = enfant->object() ? enfant->object()->objectName() : QString();
        if (designation.isEmpty())
            designation = QString::number(enfant->role(), 16);
        const QString ici = chemin + QLatin1Char('/') + designation;
        if (!sansNomPropre(enfant->role()) && enfant->text(QAccessible::Name).trimmed().isEmpty())
            trouves.append(ici);
        sansNom(enfant, ici, trouves);
    }
}

// The access keys a window answers at once: the menu titles and the draw
// button in the main window, the items within each menu.
QList<QStringList> groupesDeTouches(const Main& m)
{
    const QList<const QMenu*> menus { enfant<QMenu>(&m, QStringLiteral("Fichiers")), enfant<QMenu>(&m, QStringLiteral("Options")),
        enfant<QMenu>(&m, QStringLiteral("Aide")) };
    QList<QStringList> groupes { { tirer(m)->text() } };
    for (const QMenu* menu : menus) {
        groupes.first().append(menu->title());
        QStringList textes;
        for (const QAction* a : menu->actions())
            if (!a->isSeparator())
                textes.append(a->text());
        groupes.append(textes);
    }
    return groupes;
}

Qt::Key touche(const QString& texte)
{
    return QKeySequence::mnemonic(texte)[0].key();
}

// Alt and the access key of the menu's title, then the access key of the
// command within it.
void commandeAuClavier(Main& m, const QString& menu, const QString& commande)
{
    auto* titre = enfant<QMenu>(&m, menu);
    auto* action = enfant<QAction>(&m, commande);
    QTest::keyClick(&m, touche(titre->title()), Qt::AltModifier);
    QTRY_VERIFY(titre->isVisible());
    QTest::keyClick(titre, touche(action->text()));
}

// Sends a key to the modal box once it is up; closes the box after a while
// if the key did not, so that a box deaf to the keyboard fails the test
// instead of holding it. Both timers end with the test.
class Clavier {
public:
    explicit Clavier(int cle)
    {
        QObject::connect(&m_attente, &QTimer::timeout, [this, cle] {
            // A key sent before the box is active misses its buttons' access keys.
            if (QWidget* boite = QApplication::activeModalWidget(); boite && boite->isActiveWindow()) {
                m_attente.stop();
                QTest::keyClick(boite, static_cast<Qt::Key>(cle & ~Qt::KeyboardModifierMask),
                    Qt::KeyboardModifiers(cle & Qt::KeyboardModifierMask));
            }
        });
        m_attente.start(10);
        m_secours.setSingleShot(true);
        QObject::connect(&m_secours, &QTimer::timeout, [this] {
            if (QWidget* boite = QApplication::activeModalWidget()) {
                sourde = true;
                boite->close();
            }
        });
        m_secours.start(5000);
    }

    bool sourde = false;

private:
    QTimer m_attente;
    QTimer m_secours;
};

// A real box of the platform answered from the keyboard: the answer, whether
// the key went unheard, and the captions of its buttons, sorted.
struct BoiteRepondue {
    Reponse reponse;
    bool sourde;
    QStringList legendes;
};

BoiteRepondue repondre(PlateformeQt& plateforme, Boutons boutons, Icone icone, int cle)
{
    Clavier clavier(cle);
    QStringList legendes;
    QTimer lecture;
    QObject::connect(&lecture, &QTimer::timeout, [&legendes] {
        if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); boite && legendes.isEmpty()) {
            for (QAbstractButton* bouton : boite->buttons())
                legendes.append(bouton->text());
        }
    });
    lecture.start(1);
    const Reponse reponse = plateforme.boiteMessage(QStringLiteral("Texte"), QStringLiteral("Titre"), boutons, icone);
    legendes.sort();
    return { reponse, clavier.sourde, legendes };
}

// The main window shown in a language, with its texts.
struct PrincipaleMontree {
    explicit PrincipaleMontree(const QString& langue)
    {
        f.langue(langue);
        m.AppLangue();
        Fenetre::montrer(&m);
    }

    Fixture f;
    Main m { f.contexte };
};

// The About window open over a main window in French.
struct AproposOuvert {
    AproposOuvert()
    {
        f.langue();
        m.afficherApropos();
        apropos = Fenetres::seule<Apropos2>();
    }

    Fixture f;
    Main m { f.contexte };
    Apropos2* apropos = nullptr;
};

// The child's side of the high-density comparison: opens every window,
// prints each window's size, its size in device pixels and every control's
// place in it, and saves a picture of each.
int decrireFenetres(const QString& dossier, const QString& echelle)
{
    Fixture f;
    f.langue();
    f.modifierConfig([](EnregistrementConfig& c) {
        c.TirageTotal = 3;
        c.TirageDe1 = 1;
    });
    Main m(f.contexte);
    m.AppLangue();
    Fenetre::montrer(&m);
    ouvrirTout(m);
    QDir().mkpath(dossier);

    std::printf("ratio %g\n", QGuiApplication::primaryScreen()->devicePixelRatio());
    for (QWidget* fenetre : f.plateforme.fenetresChargees()) {
        const QString n = fenetre->objectName();
        const QPixmap image = fenetre->grab();
        image.save(QStringLiteral("%1/%2-x%3.png").arg(dossier, n, echelle));
        std::printf("%s %d %d\n", qPrintable(n), fenetre->width(), fenetre->height());
        std::printf("%s@pixels %d %d\n", qPrintable(n), image.width(), image.height());
        for (const QWidget* w : fenetre->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            const QRect place(w->mapTo(fenetre, QPoint(0, 0)), w->size());
            std::printf("%s/%s %d %d %d %d\n", qPrintable(n), qPrintable(w->objectName()), place.x(), place.y(),
                place.width(), place.height());
        }
    }
    m.close();
    return 0;
}

} // namespace

class AccessibiliteTest : public Suite {
    Q_OBJECT
private slots:
    void chaqueElementNomme_data();
    void chaqueElementNomme();
    void nomsSuiventLaLangue_data();
    void nomsSuiventLaLangue();
    void viesNommees_data();
    void viesNommees();
    void touchesDAccesDistinctes_data();
    void touchesDAccesDistinctes();
    void tirageAuClavier_data();
    void tirageAuClavier();
    void fermerAuClavier_data();
    void fermerAuClavier();
    void echapFerme_data();
    void echapFerme();
    void menusAuClavier_data();
    void menusAuClavier();
    void quitterAuClavier_data();
    void quitterAuClavier();
    void boitesAuClavier_data();
    void boitesAuClavier();
    void boutonsDeLaLangue_data();
    void boutonsDeLaLangue();
    void liensAuClavier_data();
    void liensAuClavier();
    void liensAccessibles_data();
    void liensAccessibles();
    void proportionsHauteDensite();
};

void AccessibiliteTest::chaqueElementNomme_data()
{
    QTest::addColumn<QString>("langue");
    QTest::newRow("Francais") << "Francais";
    QTest::newRow("English") << "English";
}

// Every window, every control, every menu and menu item, every list entry:
// a name a screen reader can speak.
void AccessibiliteTest::chaqueElementNomme()
{
    QFETCH(QString, langue);
    PrincipaleMontree o(langue);
    PlateformeTest& p = o.f.plateforme;
    ouvrirTout(o.m);

    QStringList trouves;
    const QList<QWidget*> fenetres = p.fenetresChargees();
    QCOMPARE(fenetres.size(), 6);
    for (QWidget* fenetre : fenetres) {
        QAccessibleInterface* iface = acces(fenetre);
        QVERIFY(iface);
        if (iface->text(QAccessible::Name).trimmed().isEmpty())
            trouves.append(fenetre->objectName());
        sansNom(iface, fenetre->objectName(), trouves);
    }
    Fenetres::fermerToutes();
    QVERIFY2(trouves.isEmpty(), qPrintable(QStringLiteral("without a name: ") + trouves.join(u' ')));
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
}

void AccessibiliteTest::nomsSuiventLaLangue_data()
{
    QTest::addColumn<QString>("avant");
    QTest::addColumn<QString>("langue");
    QTest::addColumn<Noms>("noms");

    const Noms francais { QStringLiteral("Votre premier numéro (de 1 à 49)"),
        QStringLiteral("Chaque case doit contenir un nombre entier de 1 à 49."), QStringLiteral("Résultat du tirage 1"),
        QStringLiteral("Lancer le tirage"), QStringLiteral("Aide"), QStringLiteral("Quitter"),
        QStringLiteral("1 numéro(s) gagnant(s) sur 7."), QStringLiteral("% Total"), QStringLiteral("Choisissez votre langue :"),
        QStringLiteral("Règles du jeu"), QStringLiteral("Nombre de tirages"),
        QStringLiteral("Résultats par nombre de bons numéros"), QStringLiteral("Annuler") };
    const Noms anglais { QStringLiteral("Your first number (1 to 49)"),
        QStringLiteral("Each box must hold a whole number from 1 to 49."), QStringLiteral("Draw result 1"),
        QStringLiteral("Draw"), QStringLiteral("Help"), QStringLiteral("Quit"), QStringLiteral("1 of your 7 numbers came out."),
        QStringLiteral("% Total"), QStringLiteral("Choose your language:"), QStringLiteral("Rules of the game"),
        QStringLiteral("Number of draws"), QStringLiteral("Results by number of matches"), QStringLiteral("Cancel") };

    QTest::newRow("French, then English") << "Francais" << "English" << anglais;
    QTest::newRow("English, then French") << "English" << "Francais" << francais;
}

// Names and descriptions follow a change of language: in the main window at
// once, in the others when they next load.
void AccessibiliteTest::nomsSuiventLaLangue()
{
    QFETCH(QString, avant);
    QFETCH(QString, langue);
    QFETCH(Noms, noms);

    Fixture f;
    PlateformeTest& p = f.plateforme;
    Main m(f.contexte);
    f.langue(avant);
    m.AppLangue();
    ouvrirTout(m);
    Fenetres::fermerToutes();

    f.langue(langue);
    m.AppLangue();
    const Ouvertes o = ouvrirTout(m);
    QVERIFY(o.stat && o.langueform && o.regles && o.apropos && o.simulation);

    QCOMPARE(nom(boite(m, 0)), noms.pick);
    QCOMPARE(description(boite(m, 0)), noms.regle);
    QCOMPARE(description(boite(m, 6)), noms.regle);
    QCOMPARE(nom(boite(m, 7)), noms.tire);
    QCOMPARE(nom(tirer(m)), noms.tirer);
    QCOMPARE(nom(enfant<QMenu>(&m, QStringLiteral("Aide"))), noms.menuAide);
    QCOMPARE(nomDansMenu(enfant<QMenu>(&m, QStringLiteral("Fichiers")), enfant<QAction>(&m, QStringLiteral("Quitter"))),
        noms.quitter);
    QCOMPARE(nom(enfant<QLineEdit>(o.stat, QStringLiteral("Text2"))), noms.compte1);
    QCOMPARE(nom(enfant<QLineEdit>(o.stat, QStringLiteral("Text11"))), QStringLiteral("% ") + noms.compte1);
    QCOMPARE(nom(enfant<QLineEdit>(o.stat, QStringLiteral("Text18"))), noms.pourcentTotal);
    QCOMPARE(nom(enfant<QListWidget>(o.langueform, QStringLiteral("List1"))), noms.liste);
    QCOMPARE(nom(enfant<QPlainTextEdit>(o.regles, QStringLiteral("Text1"))), noms.regles);
    QCOMPARE(nom(enfant<QLabel>(o.apropos, QStringLiteral("Image1"))), QStringLiteral("Vrel Interactives"));
    QCOMPARE(description(enfant<QLabel>(o.apropos, QStringLiteral("Label14"))), QString::fromLatin1(Adresses::Email));
    QCOMPARE(nom(enfant<QLineEdit>(o.simulation, QStringLiteral("Text1"))), noms.nombre);
    QCOMPARE(nom(enfant(o.simulation, QStringLiteral("Grid1"))), noms.resultats);
    QCOMPARE(nom(enfant(o.simulation, QStringLiteral("Command2"))), noms.annuler);
    Fenetres::fermerToutes();
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
}

void AccessibiliteTest::viesNommees_data()
{
    chaqueElementNomme_data();
}

// The lifetime view and the comparison: every element named, each picture
// telling its key figures, each button its own access key.
void AccessibiliteTest::viesNommees()
{
    QFETCH(QString, langue);
    PrincipaleMontree o(langue);
    o.m.afficherSimulation();
    auto* simulation = Fenetres::seule<Simulation1>();
    QVERIFY(simulation);
    auto* formats = enfant<QComboBox>(simulation, QStringLiteral("Combo2"));
    formats->setCurrentIndex(formats->findData(QStringLiteral("euromillions")));
    enfant<QCheckBox>(simulation, QStringLiteral("Check1"))->setChecked(true);
    enfant<QLineEdit>(simulation, QStringLiteral("Text1"))->setText(QStringLiteral("104"));
    simulation->Command5_Click();
    Vies1* vies = simulation->vies();
    QVERIFY(vies);
    vies->fixerVies(100);
    vies->Command1_Click();
    QTRY_VERIFY_WITH_TIMEOUT(!vies->enCours(), 30000);
    vies->Command3_Click();
    Comparaison1* comparaison = vies->comparaison();
    QVERIFY(comparaison);
    comparaison->Command1_Click();
    QTRY_VERIFY_WITH_TIMEOUT(!comparaison->enCours(), 30000);

    QStringList trouves;
    for (QWidget* fenetre : std::initializer_list<QWidget*> { vies, comparaison }) {
        QAccessibleInterface* iface = acces(fenetre);
        QVERIFY(iface);
        sansNom(iface, fenetre->objectName(), trouves);
        QSet<int> touches;
        for (const QPushButton* b : fenetre->findChildren<QPushButton*>()) {
            const QKeySequence cle = QKeySequence::mnemonic(b->text());
            if (cle.isEmpty() || touches.contains(cle[0].toCombined()))
                trouves.append(QStringLiteral("%1/%2 key of \"%3\"").arg(fenetre->objectName(), b->objectName(), b->text()));
            else
                touches.insert(cle[0].toCombined());
        }
        int images = 0;
        for (QWidget* image : fenetre->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^Picture")))) {
            QAccessibleInterface* i = acces(image);
            if (!i->text(QAccessible::Description).isEmpty())
                ++images;
        }
        QVERIFY2(images >= 2, qPrintable(fenetre->objectName()));
    }
    const QString description = acces(enfant<QWidget>(vies, QStringLiteral("Picture1")))->text(QAccessible::Description);
    for (qint64 m : { vies->resultat().mediane, vies->resultat().p95 })
        QVERIFY2(description.contains(Argent::afficher({ m, QStringLiteral("EUR") }, o.f.contexte.langue.locale())), qPrintable(description));
    simulation->close();
    QVERIFY2(trouves.isEmpty(), qPrintable(trouves.join(u' ')));
}

void AccessibiliteTest::touchesDAccesDistinctes_data()
{
    chaqueElementNomme_data();
}

// Two captions with the same access key in one window or menu make the key
// cycle between them instead of acting: each shipped language gives every
// caption its own.
void AccessibiliteTest::touchesDAccesDistinctes()
{
    QFETCH(QString, langue);
    Fixture f;
    f.langue(langue);
    Main m(f.contexte);
    m.AppLangue();

    for (const QStringList& groupe : groupesDeTouches(m)) {
        QSet<int> vues;
        for (const QString& texte : groupe) {
            const QKeySequence cle = QKeySequence::mnemonic(texte);
            QVERIFY2(!cle.isEmpty(), qPrintable(QStringLiteral("no access key: ") + texte));
            QVERIFY2(!vues.contains(cle[0].toCombined()), qPrintable(QStringLiteral("access key taken twice: ") + texte));
            vues.insert(cle[0].toCombined());
        }
    }
}

void AccessibiliteTest::tirageAuClavier_data()
{
    QTest::addColumn<Qt::Key>("cle");
    QTest::newRow("Space") << Qt::Key_Space;
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("keypad Enter") << Qt::Key_Enter;
}

// Focus starts in the first pick; Tab walks the seven picks, then the draw
// button, which Space or Enter presses. Enter in a pick draws nothing.
void AccessibiliteTest::tirageAuClavier()
{
    QFETCH(Qt::Key, cle);
    PrincipaleMontree o(QStringLiteral("English"));
    Fixture& f = o.f;
    Main& m = o.m;
    PlateformeTest& p = f.plateforme;
    QVERIFY(QTest::qWaitForWindowActive(&m));

    for (int i = 0; i < 7; ++i) {
        QCOMPARE(QApplication::focusWidget(), boite(m, i));
        QTest::keyClicks(boite(m, i), QString::number(i + 1));
        QTest::keyClick(QApplication::focusWidget(), cle);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(static_cast<int>(f.registre.Config.TirageTotal), 0);
    QCOMPARE(QApplication::focusWidget(), tirer(m));
    p.attendre(f.texte(Sections::Main, QStringLiteral("TitreResult")), Reponse::Ok);
    QTest::keyClick(tirer(m), cle);

    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(static_cast<int>(f.registre.Config.TirageTotal), 1);
    QVERIFY(boite(m, 7)->text().toInt() > 0);
    m.close();
}

void AccessibiliteTest::fermerAuClavier_data()
{
    QTest::addColumn<QString>("fenetre");
    QTest::addColumn<Qt::Key>("cle");
    for (const char* fenetre : { "Stat", "Regles1" }) {
        QTest::addRow("%s, Return", fenetre) << fenetre << Qt::Key_Return;
        QTest::addRow("%s, keypad Enter", fenetre) << fenetre << Qt::Key_Enter;
        QTest::addRow("%s, Space", fenetre) << fenetre << Qt::Key_Space;
    }
}

// The statistics window's close button and the rules window's OK take Enter
// as Space when they have the focus.
void AccessibiliteTest::fermerAuClavier()
{
    QFETCH(QString, fenetre);
    QFETCH(Qt::Key, cle);
    Fixture f;
    PlateformeTest& p = f.plateforme;
    Main m(f.contexte);
    m.AppLangue();
    ouvrirTout(m);
    QWidget* w = nullptr;
    for (QWidget* ouverte : p.fenetresChargees())
        if (ouverte->objectName() == fenetre)
            w = ouverte;
    QVERIFY(w);
    auto* bouton = enfant<QPushButton>(w, QStringLiteral("Command1"));
    Fenetre::montrer(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    bouton->setFocus();
    QTest::keyClick(bouton, cle);
    QTRY_VERIFY(!w->isVisible());
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    m.close();
}

void AccessibiliteTest::echapFerme_data()
{
    QTest::addColumn<QString>("fenetre");
    for (const char* fenetre : { "Simulation1", "TableGains", "Vies1", "Comparaison1" })
        QTest::newRow(fenetre) << fenetre;
}

// Esc closes each of Vobi's own windows, and only it.
void AccessibiliteTest::echapFerme()
{
    QFETCH(QString, fenetre);
    PrincipaleMontree o(QStringLiteral("English"));
    o.m.afficherSimulation();
    auto* simulation = Fenetres::seule<Simulation1>();
    QVERIFY(simulation);
    auto* formats = enfant<QComboBox>(simulation, QStringLiteral("Combo2"));
    formats->setCurrentIndex(formats->findData(QStringLiteral("euromillions")));
    enfant<QLineEdit>(simulation, QStringLiteral("Text1"))->setText(QStringLiteral("104"));
    simulation->Command4_Click();
    simulation->Command5_Click();
    QVERIFY(simulation->vies());
    simulation->vies()->Command3_Click();
    QWidget* w = nullptr;
    for (QWidget* ouverte : QApplication::topLevelWidgets())
        if (ouverte->isVisible() && ouverte->objectName() == fenetre)
            w = ouverte;
    QVERIFY(w);
    Fenetre::montrer(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_Escape);
    QTRY_VERIFY(!w->isVisible());
    QVERIFY(o.m.isVisible());
    if (w != simulation)
        QVERIFY(simulation->isVisible());
    o.m.close();
}

void AccessibiliteTest::menusAuClavier_data()
{
    QTest::addColumn<QString>("langue");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("commande");
    QTest::addColumn<QString>("fenetre");

    QTest::newRow("Options > Statistics") << "English" << "Options" << "Statistique" << "Stat";
    QTest::newRow("Options > Languages") << "English" << "Options" << "Langue2" << "Langueform";
    QTest::newRow("Aide > Regles du jeu") << "Francais" << "Aide" << "Regles" << "Regles1";
    QTest::newRow("Aide > A propos") << "Francais" << "Aide" << "Apropos" << "Apropos2";
}

// Alt and the access key of a menu title opens the menu; the access key of
// an item then runs it.
void AccessibiliteTest::menusAuClavier()
{
    QFETCH(QString, langue);
    QFETCH(QString, menu);
    QFETCH(QString, commande);
    QFETCH(QString, fenetre);

    PrincipaleMontree o(langue);
    QVERIFY(QTest::qWaitForWindowActive(&o.m));

    commandeAuClavier(o.m, menu, commande);
    if (QTest::currentTestFailed())
        return;

    QStringList visibles;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            visibles.append(w->objectName());
    QVERIFY2(visibles.contains(fenetre), qPrintable(visibles.join(u' ')));
    QVERIFY2(o.f.plateforme.ecarts().isEmpty(), qPrintable(o.f.plateforme.ecarts()));
    o.m.close();
}

void AccessibiliteTest::quitterAuClavier_data()
{
    chaqueElementNomme_data();
}

// File > Quit from the keyboard ends the program as the menu does: the main
// window closes and the settings are written.
void AccessibiliteTest::quitterAuClavier()
{
    QFETCH(QString, langue);
    PrincipaleMontree o(langue);
    QVERIFY(QTest::qWaitForWindowActive(&o.m));

    commandeAuClavier(o.m, QStringLiteral("Fichiers"), QStringLiteral("Quitter"));
    if (QTest::currentTestFailed())
        return;

    QTRY_VERIFY(!o.m.isVisible());
    QVERIFY(!o.f.lireReglages().isEmpty());
    QVERIFY2(o.f.plateforme.ecarts().isEmpty(), qPrintable(o.f.plateforme.ecarts()));
}

void AccessibiliteTest::boitesAuClavier_data()
{
    QTest::addColumn<Boutons>("boutons");
    QTest::addColumn<Icone>("icone");
    QTest::addColumn<int>("cle");
    QTest::addColumn<Reponse>("reponse");

    // A result or an entry error, and a question or the error report.
    const Boutons ok = Boutons::Ok;
    const Boutons ouiNon = Boutons::OuiNon;
    const Icone info = Icone::Information;
    const Icone erreur = Icone::Erreur;
    QTest::newRow("OK box, Enter") << ok << info << int(Qt::Key_Return) << Reponse::Ok;
    QTest::newRow("OK box, Escape") << ok << info << int(Qt::Key_Escape) << Reponse::Ok;
    QTest::newRow("Yes/No box, Enter is Yes") << ouiNon << erreur << int(Qt::Key_Return) << Reponse::Oui;
    QTest::newRow("Yes/No box, Escape is No") << ouiNon << erreur << int(Qt::Key_Escape) << Reponse::Non;
    QTest::newRow("Yes/No box, N") << ouiNon << erreur << int(Qt::Key_N) << Reponse::Non;
    QTest::newRow("Yes/No box, Alt+Y") << ouiNon << erreur << (Qt::AltModifier | Qt::Key_Y).toCombined() << Reponse::Oui;
    QTest::newRow("question, Alt+N") << ouiNon << Icone::Aucune << (Qt::AltModifier | Qt::Key_N).toCombined() << Reponse::Non;
}

// The platform's real boxes with the toolkit's own captions: the result and
// entry-error boxes close from the keyboard, and the questions and the error
// report take Yes or No.
void AccessibiliteTest::boitesAuClavier()
{
    QFETCH(Boutons, boutons);
    QFETCH(Icone, icone);
    QFETCH(int, cle);
    QFETCH(Reponse, reponse);

    PlateformeQt plateforme;
    const BoiteRepondue boite = repondre(plateforme, boutons, icone, cle);

    QVERIFY2(!boite.sourde, "the box did not answer the key");
    QCOMPARE(boite.reponse, reponse);
}

void AccessibiliteTest::boutonsDeLaLangue_data()
{
    QTest::addColumn<QString>("langue");
    QTest::addColumn<int>("cle");
    QTest::addColumn<Reponse>("reponse");

    QTest::newRow("French, Alt+O") << "Francais" << (Qt::AltModifier | Qt::Key_O).toCombined() << Reponse::Oui;
    QTest::newRow("French, N") << "Francais" << int(Qt::Key_N) << Reponse::Non;
    QTest::newRow("English, Alt+Y") << "English" << (Qt::AltModifier | Qt::Key_Y).toCombined() << Reponse::Oui;
}

// A Yes/No box whose captions come from the language file: its buttons show
// them, and their access keys answer.
void AccessibiliteTest::boutonsDeLaLangue()
{
    QFETCH(QString, langue);
    QFETCH(int, cle);
    QFETCH(Reponse, reponse);

    Fixture f;
    f.langue(langue);
    const QString oui = f.texte(Sections::Main, QStringLiteral("Oui"));
    const QString non = f.texte(Sections::Main, QStringLiteral("Non"));
    PlateformeQt plateforme([&f] { return Fenetre::legendesBoites(f.fichierLangue); });
    const BoiteRepondue boite = repondre(plateforme, Boutons::OuiNon, Icone::Erreur, cle);

    QVERIFY2(!boite.sourde, "the box did not answer the key");
    QCOMPARE(boite.reponse, reponse);
    QStringList attendues { oui, non };
    attendues.sort();
    QCOMPARE(boite.legendes, attendues);
}

void AccessibiliteTest::liensAuClavier_data()
{
    QTest::addColumn<QString>("label");
    // Tabs from the window's opening, which puts the focus on the first link.
    QTest::addColumn<int>("tabulations");
    QTest::addColumn<Qt::Key>("cle");
    QTest::addColumn<QString>("adresse");

    const QString courriel = QStringLiteral("mailto:") + QString::fromLatin1(Adresses::Email);
    QTest::newRow("maker's site, Enter") << "Label4" << 0 << Qt::Key_Return << Adresses::SiteSociete;
    QTest::newRow("product's site, Space") << "Label13" << 1 << Qt::Key_Space << Adresses::SiteProduit;
    QTest::newRow("e-mail, keypad Enter") << "Label14" << 2 << Qt::Key_Enter << courriel;
    QTest::newRow("e-mail, Space") << "Label14" << 2 << Qt::Key_Space << courriel;
}

// The About window's links are reached with Tab and opened with Enter or
// Space.
void AccessibiliteTest::liensAuClavier()
{
    QFETCH(QString, label);
    QFETCH(int, tabulations);
    QFETCH(Qt::Key, cle);
    QFETCH(QString, adresse);

    AproposOuvert o;
    QVERIFY(o.apropos);
    QVERIFY(QTest::qWaitForWindowActive(o.apropos));
    auto* lien = enfant<QLabel>(o.apropos, label);

    for (int i = 0; i < tabulations; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), lien);
    QTest::keyClick(lien, cle);

    QCOMPARE(o.f.plateforme.adresses, QStringList { adresse });
    QVERIFY(o.apropos->isVisible());
    QVERIFY2(o.f.plateforme.ecarts().isEmpty(), qPrintable(o.f.plateforme.ecarts()));
    o.apropos->close();
}

void AccessibiliteTest::liensAccessibles_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("adresse");

    QTest::newRow("maker's site") << "Label4" << Adresses::SiteSociete << Adresses::SiteSociete;
    QTest::newRow("product's site") << "Label13" << Adresses::SiteProduit << Adresses::SiteProduit;
    QTest::newRow("e-mail") << "Label14" << "Email" << QStringLiteral("mailto:") + QString::fromLatin1(Adresses::Email);
}

// A screen reader sees each link as a link, named by the text it shows, and
// its press action opens the address.
void AccessibiliteTest::liensAccessibles()
{
    QFETCH(QString, label);
    QFETCH(QString, nom);
    QFETCH(QString, adresse);

    AproposOuvert o;
    QVERIFY(o.apropos);
    QAccessibleInterface* iface = acces(enfant<QLabel>(o.apropos, label));
    QCOMPARE(iface->role(), QAccessible::Link);
    QCOMPARE(iface->text(QAccessible::Name), nom);
    QVERIFY(iface->actionInterface());
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

    QCOMPARE(o.f.plateforme.adresses, QStringList { adresse });
    QVERIFY(o.apropos->isVisible());
    QVERIFY2(o.f.plateforme.ecarts().isEmpty(), qPrintable(o.f.plateforme.ecarts()));
    o.apropos->close();
}

// Each window at scale 1 and 2, in a child process of its own since the
// scale is fixed at start: the same size and layout in device-independent
// pixels, twice the device pixels. The pictures stay for a look.
void AccessibiliteTest::proportionsHauteDensite()
{
    const QString dossier = QStringLiteral(VOBI_CAPTURES);
    QMap<QString, QStringList> mesures[2];
    for (int echelle : { 1, 2 }) {
        QProcess enfant;
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        // The same room at both scales: Vobi's own windows open to fit their screen.
        QDir().mkpath(dossier);
        QVERIFY(Fenetres::ecranSimule(environnement, QSize(1600, 1000), QString::number(echelle), dossier));
        enfant.setProcessEnvironment(environnement);
        enfant.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        enfant.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--fenetres"), dossier, QString::number(echelle) });
        QVERIFY(enfant.waitForFinished(60000));
        QCOMPARE(enfant.exitCode(), 0);
        for (const QByteArray& ligne : enfant.readAllStandardOutput().split('\n')) {
            QStringList champs = QString::fromUtf8(ligne).split(u' ', Qt::SkipEmptyParts);
            if (!champs.isEmpty())
                mesures[echelle - 1].insert(champs.takeFirst(), champs);
        }
    }
    auto& simple = mesures[0];
    auto& double_ = mesures[1];
    QCOMPARE(simple.value(QStringLiteral("ratio")), QStringList { QStringLiteral("1") });
    QCOMPARE(double_.value(QStringLiteral("ratio")), QStringList { QStringLiteral("2") });
    for (const char* fenetre : { "Main", "Stat", "Langueform", "Regles1", "Apropos2", "Simulation1" })
        QVERIFY2(simple.contains(QLatin1String(fenetre)), fenetre);
    QCOMPARE(simple.keys(), double_.keys());

    for (auto it = simple.cbegin(); it != simple.cend(); ++it) {
        if (it.key() == QLatin1String("ratio"))
            continue;
        QStringList attendu = it.value();
        if (it.key().endsWith(QLatin1String("@pixels"))) {
            for (QString& v : attendu)
                v = QString::number(v.toInt() * 2);
        }
        QVERIFY2(double_.value(it.key()) == attendu,
            qPrintable(QStringLiteral("%1: %2 at scale 1, %3 at scale 2")
                           .arg(it.key(), it.value().join(u' '), double_.value(it.key()).join(u' '))));
    }
    qInfo("pictures in %s", qPrintable(dossier));
}

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--fenetres") == 0)
        return decrireFenetres(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    AccessibiliteTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "accessibilite_test.moc"
