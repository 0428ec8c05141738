#include "files/Profil.h"
#include "game/Adresses.h"
#include "game/Config.h"
#include "game/Main.h"
#include "lang/Langueform.h"
#include "platform/PlateformeQt.h"
#include "tests/support/Fenetres.h"
#include "tests/support/Fixture.h"
#include "tests/support/PlateformeTest.h"
#include "windows/Apropos2.h"
#include "windows/Fenetre.h"
#include "windows/Regles1.h"
#include "windows/Simulation1.h"
#include "windows/Stat.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <optional>

using namespace Fonctions;
using Reponse = Plateforme::Reponse;

Q_DECLARE_METATYPE(Plateforme::Reponse)

namespace {

const QString SectionMain = QStringLiteral("Vrel - Vobi - Main");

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
    m.AfficherStat();
    m.AfficherLangueform();
    m.AfficherRegles();
    m.AfficherApropos();
    m.AfficherSimulation();
    return { Fenetres::seule<Stat>(), Fenetres::seule<Langueform>(), Fenetres::seule<Regles1>(),
        Fenetres::seule<Apropos2>(), Fenetres::seule<Simulation1>() };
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
    QList<QStringList> groupes { { m.Fichiers->title(), m.Options->title(), m.Aide->title(), m.Command1->text() } };
    for (const QMenu* menu : { m.Fichiers, m.Options, m.Aide }) {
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

// Sends a key to the modal box once it is up; closes the box after a while
// if the key did not, so that a box deaf to the keyboard fails the test
// instead of holding it. Both timers end with the test.
class Clavier {
public:
    explicit Clavier(int cle)
    {
        QObject::connect(&m_attente, &QTimer::timeout, [this, cle] {
            if (QWidget* boite = QApplication::activeModalWidget()) {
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

// The child's side of the high-density comparison: opens every window,
// prints each window's size, its size in device pixels and every control's
// place in it, and saves a picture of each.
int decrireFenetres(const QString& dossier, const QString& echelle)
{
    Fixture f;
    f.langue();
    Config.TirageTotal = 3;
    Config.TirageDe1 = 1;
    PlateformeTest p;
    Main m;
    m.AppLangue();
    Fenetre::Montrer(&m);
    ouvrirTout(m);
    QDir().mkpath(dossier);

    std::printf("ratio %g\n", QGuiApplication::primaryScreen()->devicePixelRatio());
    for (QWidget* fenetre : Plateforme::active().fenetresChargees()) {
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
    return 0;
}

} // namespace

class AccessibiliteTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void chaqueElementNomme_data();
    void chaqueElementNomme();
    void nomsSuiventLaLangue();
    void touchesDAccesDistinctes_data();
    void touchesDAccesDistinctes();
    void tirageAuClavier_data();
    void tirageAuClavier();
    void fermerAuClavier_data();
    void fermerAuClavier();
    void menusAuClavier_data();
    void menusAuClavier();
    void boitesAuClavier_data();
    void boitesAuClavier();
    void liensAuClavier_data();
    void liensAuClavier();
    void proportionsHauteDensite();
};

void AccessibiliteTest::cleanup()
{
    const QStringList ouvertes = Fenetres::fermerToutes();
    QVERIFY2(ouvertes.isEmpty(), qPrintable(ouvertes.join(u' ')));
}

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
    Fixture f;
    f.langue(langue);
    PlateformeTest p;
    Main m;
    m.AppLangue();
    Fenetre::Montrer(&m);
    ouvrirTout(m);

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

// Names and descriptions come from the language in force, in the main
// window at once, in the others when they next load.
void AccessibiliteTest::nomsSuiventLaLangue()
{
    struct Attendu {
        QString langue;
        QString pick, regle, tire, tirer, menuAide, quitter, compte1, pourcentTotal, liste, regles;
        QString nombre, resultats, annuler;
    };
    const QList<Attendu> attendus = {
        { QStringLiteral("Francais"), QStringLiteral("Votre premier numéro (de 1 à 49)"),
            QStringLiteral("Chaque case doit contenir un nombre entier de 1 à 49."),
            QStringLiteral("Résultat du tirage 1"), QStringLiteral("Lancer le tirage"), QStringLiteral("Aide"),
            QStringLiteral("Quitter"), QStringLiteral("1 numéro(s) gagnant(s) sur 7."), QStringLiteral("% Total"),
            QStringLiteral("Choisissez votre langue :"), QStringLiteral("Règles du jeu"),
            QStringLiteral("Nombre de tirages"), QStringLiteral("Résultats par nombre de bons numéros"),
            QStringLiteral("Annuler") },
        { QStringLiteral("English"), QStringLiteral("Your first number (1 to 49)"),
            QStringLiteral("Each box must hold a whole number from 1 to 49."), QStringLiteral("Draw result 1"),
            QStringLiteral("Draw"), QStringLiteral("Help"), QStringLiteral("Quit"),
            QStringLiteral("1 of your 7 numbers came out."), QStringLiteral("% Total"),
            QStringLiteral("Choose your language:"), QStringLiteral("Rules of the game"),
            QStringLiteral("Number of draws"), QStringLiteral("Results by number of matches"), QStringLiteral("Cancel") },
    };

    Fixture f;
    PlateformeTest p;
    Main m;
    for (const Attendu& a : attendus) {
        f.langue(a.langue);
        m.AppLangue();
        const Ouvertes o = ouvrirTout(m);
        QVERIFY(o.stat && o.langueform && o.regles && o.apropos && o.simulation);

        QCOMPARE(nom(m.Text1(0)), a.pick);
        QCOMPARE(description(m.Text1(0)), a.regle);
        QCOMPARE(description(m.Text1(6)), a.regle);
        QCOMPARE(nom(m.Text1(7)), a.tire);
        QCOMPARE(nom(m.Command1), a.tirer);
        QCOMPARE(nom(m.Aide), a.menuAide);
        QCOMPARE(nomDansMenu(m.Fichiers, m.Quitter), a.quitter);
        QCOMPARE(nom(o.stat->findChild<QLineEdit*>(QStringLiteral("Text2"))), a.compte1);
        QCOMPARE(nom(o.stat->findChild<QLineEdit*>(QStringLiteral("Text11"))), QStringLiteral("% ") + a.compte1);
        QCOMPARE(nom(o.stat->findChild<QLineEdit*>(QStringLiteral("Text18"))), a.pourcentTotal);
        QCOMPARE(nom(o.langueform->List1), a.liste);
        QCOMPARE(nom(o.regles->Text1), a.regles);
        QCOMPARE(nom(o.apropos->Image1), QStringLiteral("Vrel Interactives"));
        QCOMPARE(description(o.apropos->Label14), QString::fromLatin1(Adresses::Email));
        QCOMPARE(nom(o.simulation->findChild<QLineEdit*>(QStringLiteral("Text1"))), a.nombre);
        QCOMPARE(nom(o.simulation->findChild<QWidget*>(QStringLiteral("Grid1"))), a.resultats);
        QCOMPARE(nom(o.simulation->findChild<QWidget*>(QStringLiteral("Command2"))), a.annuler);
        Fenetres::fermerToutes();
    }
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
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
    PlateformeTest p;
    Main m;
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
    QTest::addColumn<int>("cle");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

// Focus starts in the first pick; Tab walks the seven picks, then the draw
// button, which Space or Enter presses. Enter in a pick draws nothing.
void AccessibiliteTest::tirageAuClavier()
{
    QFETCH(int, cle);
    Fixture f;
    f.langue(QStringLiteral("English"));
    PlateformeTest p;
    Main m;
    m.AppLangue();
    Fenetre::Montrer(&m);
    QVERIFY(QTest::qWaitForWindowActive(&m));

    QCOMPARE(QApplication::focusWidget(), m.Text1(0));
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(QApplication::focusWidget(), m.Text1(i));
        QTest::keyClicks(m.Text1(i), QString::number(i + 1));
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(cle));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(static_cast<int>(Config.TirageTotal), 0);
    QCOMPARE(QApplication::focusWidget(), m.Command1);
    p.attendre(TexteLangue(SectionMain, QStringLiteral("TitreResult")), Reponse::Ok);
    QTest::keyClick(m.Command1, static_cast<Qt::Key>(cle));

    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    QCOMPARE(static_cast<int>(Config.TirageTotal), 1);
    QVERIFY(m.Text1(7)->text().toInt() > 0);
    m.close();
}

void AccessibiliteTest::fermerAuClavier_data()
{
    QTest::addColumn<QString>("fenetre");
    QTest::addColumn<int>("cle");
    for (const char* fenetre : { "Stat", "Regles1" }) {
        QTest::addRow("%s, Return", fenetre) << fenetre << int(Qt::Key_Return);
        QTest::addRow("%s, keypad Enter", fenetre) << fenetre << int(Qt::Key_Enter);
        QTest::addRow("%s, Space", fenetre) << fenetre << int(Qt::Key_Space);
    }
}

// The statistics window's close button and the rules window's OK take Enter
// as Space when they have the focus.
void AccessibiliteTest::fermerAuClavier()
{
    QFETCH(QString, fenetre);
    QFETCH(int, cle);
    Fixture f;
    PlateformeTest p;
    Main m;
    m.AppLangue();
    const Ouvertes o = ouvrirTout(m);
    QWidget* w = fenetre == QLatin1String("Stat") ? static_cast<QWidget*>(o.stat) : o.regles;
    auto* bouton = w->findChild<QPushButton*>(QStringLiteral("Command1"));
    Fenetre::Montrer(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    bouton->setFocus();
    QTest::keyClick(bouton, static_cast<Qt::Key>(cle));
    QTRY_VERIFY(!w->isVisible());
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    m.close();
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
    QTest::newRow("File > Quit") << "English" << "Fichiers" << "Quitter" << "";
}

// Alt and the access key of a menu title opens the menu; the access key of
// an item then runs it.
void AccessibiliteTest::menusAuClavier()
{
    QFETCH(QString, langue);
    QFETCH(QString, menu);
    QFETCH(QString, commande);
    QFETCH(QString, fenetre);

    Fixture f;
    f.langue(langue);
    PlateformeTest p;
    Main m;
    m.AppLangue();
    Fenetre::Montrer(&m);
    QVERIFY(QTest::qWaitForWindowActive(&m));
    auto* titre = m.findChild<QMenu*>(menu);
    auto* action = m.findChild<QAction*>(commande);
    QVERIFY(titre && action);

    QTest::keyClick(&m, touche(titre->title()), Qt::AltModifier);
    QTRY_VERIFY(titre->isVisible());
    QTest::keyClick(titre, touche(action->text()));

    if (fenetre.isEmpty()) {
        QTRY_VERIFY(!m.isVisible());
        QVERIFY(!f.lireReglages().isEmpty());
    } else {
        QStringList visibles;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                visibles.append(w->objectName());
        QVERIFY2(visibles.contains(fenetre), qPrintable(visibles.join(u' ')));
        m.close();
    }
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
}

void AccessibiliteTest::boitesAuClavier_data()
{
    QTest::addColumn<QString>("langue");  // empty: no language file, the toolkit's own captions
    QTest::addColumn<bool>("ouiNon");
    QTest::addColumn<int>("cle");
    QTest::addColumn<Reponse>("reponse");

    QTest::newRow("OK box, Enter") << "" << false << int(Qt::Key_Return) << Reponse::Ok;
    QTest::newRow("OK box, Escape") << "" << false << int(Qt::Key_Escape) << Reponse::Ok;
    QTest::newRow("Yes/No box, Enter is Yes") << "" << true << int(Qt::Key_Return) << Reponse::Oui;
    QTest::newRow("Yes/No box, Escape is No") << "" << true << int(Qt::Key_Escape) << Reponse::Non;
    QTest::newRow("Yes/No box, N") << "" << true << int(Qt::Key_N) << Reponse::Non;
    QTest::newRow("Yes/No box, Alt+Y") << "" << true << (Qt::AltModifier | Qt::Key_Y).toCombined() << Reponse::Oui;
    QTest::newRow("French buttons, Alt+O") << "Francais" << true << (Qt::AltModifier | Qt::Key_O).toCombined() << Reponse::Oui;
    QTest::newRow("French buttons, N") << "Francais" << true << int(Qt::Key_N) << Reponse::Non;
    QTest::newRow("English buttons, Alt+Y") << "English" << true << (Qt::AltModifier | Qt::Key_Y).toCombined() << Reponse::Oui;
}

// The platform's real boxes: the result and entry-error boxes close from
// the keyboard, and the questions and the error report take Yes or No, by
// the access keys of the language's own button captions.
void AccessibiliteTest::boitesAuClavier()
{
    QFETCH(QString, langue);
    QFETCH(bool, ouiNon);
    QFETCH(int, cle);
    QFETCH(Reponse, reponse);

    std::optional<Fixture> f;
    QStringList legendes;
    if (!langue.isEmpty()) {
        f.emplace();
        f->langue(langue);
    }
    PlateformeQt plateforme;
    Clavier clavier(cle);
    QTimer lecture;
    QObject::connect(&lecture, &QTimer::timeout, [&] {
        if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); boite && legendes.isEmpty()) {
            for (QAbstractButton* bouton : boite->buttons())
                legendes.append(bouton->text());
        }
    });
    lecture.start(1);
    const Reponse obtenue = plateforme.boiteMessage(QStringLiteral("Texte"), QStringLiteral("Titre"),
        ouiNon ? Plateforme::Boutons::OuiNon : Plateforme::Boutons::Ok,
        ouiNon ? Plateforme::Icone::Erreur : Plateforme::Icone::Information);

    QVERIFY2(!clavier.sourde, "the box did not answer the key");
    QCOMPARE(obtenue, reponse);
    if (!langue.isEmpty()) {
        legendes.sort();
        const QString section = QStringLiteral("Vrel - Vobi - Main");
        QStringList attendues = { Fonctions::TexteLangue(section, QStringLiteral("Oui")), Fonctions::TexteLangue(section, QStringLiteral("Non")) };
        attendues.sort();
        QCOMPARE(legendes, attendues);
    }
}

void AccessibiliteTest::liensAuClavier_data()
{
    QTest::addColumn<QString>("label");
    // Tabs from the window's opening, which puts the focus on the first link.
    QTest::addColumn<int>("tabulations");
    QTest::addColumn<int>("cle");
    QTest::addColumn<QString>("adresse");

    // cle 0: the screen reader's press action instead of a key.
    QTest::newRow("maker's site, Enter") << "Label4" << 0 << int(Qt::Key_Return) << Adresses::SiteSociete;
    QTest::newRow("product's site, Space") << "Label13" << 1 << int(Qt::Key_Space) << Adresses::SiteProduit;
    QTest::newRow("e-mail, press action") << "Label14" << 2 << 0
                                         << QStringLiteral("mailto:") + QString::fromLatin1(Adresses::Email);
}

// The About window's links are reached with Tab and opened with Enter or
// Space, and a screen reader sees links that it can press.
void AccessibiliteTest::liensAuClavier()
{
    QFETCH(QString, label);
    QFETCH(int, tabulations);
    QFETCH(int, cle);
    QFETCH(QString, adresse);

    Fixture f;
    f.langue();
    PlateformeTest p;
    Main m;
    m.AfficherApropos();
    Apropos2* apropos = Fenetres::seule<Apropos2>();
    QVERIFY(apropos);
    QVERIFY(QTest::qWaitForWindowActive(apropos));
    auto* lien = apropos->findChild<QLabel*>(label);
    QAccessibleInterface* iface = acces(lien);
    QCOMPARE(iface->role(), QAccessible::Link);

    if (cle) {
        for (int i = 0; i < tabulations; ++i)
            QTest::keyClick(apropos, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), lien);
        QTest::keyClick(lien, static_cast<Qt::Key>(cle));
    } else {
        QVERIFY(iface->actionInterface());
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

    QCOMPARE(p.adresses, QStringList { adresse });
    QVERIFY(apropos->isVisible());
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));
    apropos->close();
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
        environnement.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(echelle));
        environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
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
