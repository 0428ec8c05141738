#include "base/Sections.h"
#include "game/Config.h"
#include "tests/support/Fenetres.h"
#include "tests/support/Fixture.h"
#include "tests/support/Suite.h"
#include "windows/Aide1.h"
#include "windows/Apropos2.h"
#include "windows/Comparaison1.h"
#include "windows/Fenetre.h"
#include "windows/Langueform.h"
#include "windows/Main.h"
#include "windows/Regles1.h"
#include "windows/Simulation1.h"
#include "windows/Stat.h"
#include "windows/TableGains.h"
#include "windows/Vies1.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTest>

#include <cmath>
#include <cstdio>

using Fenetres::boite;
using Fenetres::enfant;
using Reponse = Plateforme::Reponse;

namespace {

// Counts of the statistics window: total, then draws with 1 to 7 matches.
struct Comptes {
    const char* nom;
    qint16 total;
    qint16 de[7];
};

constexpr Comptes jeux[] = {
    { "no draw", 0, {} },
    { "432 of 1234 without a match", 1234, { 500, 302 } },
    { "32767 all with one match", 32767, { 32767 } },
    { "99,99 and 0,01", 10000, { 9999 } },
    { "thirds", 3, { 1, 1 } },
    { "four-digit counts", 9999, { 4127, 1791, 1234, 1001, 1000, 99, 9 } },
    { "every column five digits", 32767, { 10000, 10000, 10000, 1 } },
};

void prendre(Registre& registre, const Comptes& c)
{
    EnregistrementConfig config = registre.Config;
    config.TirageTotal = c.total;
    for (int k = 1; k <= 7; ++k)
        config.tirageDe(k) = c.de[k - 1];
    registre.poser(config);
}

// The six windows open at once.
QList<QWidget*> ouvrir(Main& m)
{
    m.AppLangue();
    Fenetre::montrer(&m);
    m.afficherStat();
    m.afficherLangueform();
    m.afficherRegles();
    m.afficherApropos();
    m.afficherSimulation();
    return { &m, Fenetres::seule<Stat>(), Fenetres::seule<Langueform>(), Fenetres::seule<Regles1>(),
        Fenetres::seule<Apropos2>(), Fenetres::seule<Simulation1>() };
}

constexpr int NombreFenetres = 6;

// A run of the simulation window played to its end: `format` with quick
// picks, `tirages` draws from a fixed seed.
bool simuler(Simulation1& s, const QString& format, const QString& tirages)
{
    auto* formats = s.findChild<QComboBox*>(QStringLiteral("Combo2"));
    formats->setCurrentIndex(formats->findData(format));
    if (s.format().id != format)
        return false;
    s.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(tirages);
    s.fixerGraine(2026);
    s.Command1_Click();
    QElapsedTimer chrono;
    chrono.start();
    while (s.enCours() && chrono.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return !s.enCours() && s.resultat().tirages > 0;
}

// The lifetime view of the habit set in the simulation window, played to
// its end from a fixed seed; with `comparer`, the comparison of the base
// and its first variants too.
Vies1* vies(Simulation1& s, bool comparer)
{
    s.Command5_Click();
    Vies1* v = s.vies();
    if (!v)
        return nullptr;
    v->fixerGraine(2026);
    v->fixerVies(500);
    v->Command1_Click();
    QElapsedTimer chrono;
    chrono.start();
    while (v->enCours() && chrono.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (v->enCours() || v->resultat().vies == 0)
        return nullptr;
    if (comparer) {
        v->Command3_Click();
        Comparaison1* c = v->comparaison();
        if (!c)
            return nullptr;
        c->Command1_Click();
        while (c->enCours() && chrono.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (c->enCours() || c->colonnes().empty())
            return nullptr;
    }
    return v;
}

// The simulation window's status line while a long run goes: its figures
// at their widest. The run is cancelled after.
bool progression(Simulation1& s)
{
    s.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("10000000000"));
    s.Command1_Click();
    const auto* etat = s.findChild<QLabel*>(QStringLiteral("Label2"));
    QElapsedTimer chrono;
    chrono.start();
    while (etat->text().isEmpty() && chrono.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return !etat->text().isEmpty();
}

QString sansMnemonique(QString texte)
{
    return texte.replace(QLatin1String("&&"), QLatin1String("\1")).remove(u'&').replace(u'\1', u'&');
}

// The width a control gives its one line of text, from the style, as the
// toolkit lays it out.
qreal place(const QWidget* w)
{
    if (const auto* boite = qobject_cast<const QLineEdit*>(w)) {
        QStyleOptionFrame option;
        option.initFrom(boite);
        option.rect = boite->rect();
        option.lineWidth = boite->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, boite);
        return boite->style()->subElementRect(QStyle::SE_LineEditContents, &option, boite)
                   .marginsRemoved(boite->textMargins())
                   .width()
            - 4;
    }
    if (const auto* bouton = qobject_cast<const QPushButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(bouton);
        option.rect = bouton->rect();
        return bouton->style()->subElementRect(QStyle::SE_PushButtonContents, &option, bouton).width();
    }
    return w->contentsRect().width();
}


// Every text of the window that does not show whole, one line each.
QStringList coupes(QWidget* fenetre, const QString& contexte)
{
    QStringList trouves;
    auto verifier = [&](const QWidget* w, const QString& texte, qreal largeur) {
        const qreal besoin = std::ceil(QFontMetricsF(w->font(), w).horizontalAdvance(texte));
        if (besoin > largeur)
            trouves.append(QStringLiteral("%1 %2/%3 \"%4\" in %5 (%6 %7pt): %8 > %9 px")
                               .arg(contexte, fenetre->objectName(), w->objectName(), texte, w->font().family())
                               .arg(w->font().stretch())
                               .arg(w->font().pointSizeF())
                               .arg(besoin)
                               .arg(largeur));
    };
    // What the window shows: a hidden control has no place of its own.
    for (QLabel* l : fenetre->findChildren<QLabel*>()) {
        if (l->text().isEmpty() || !l->isVisibleTo(fenetre))
            continue;
        if (l->wordWrap()) {
            if (l->heightForWidth(l->contentsRect().width()) > l->contentsRect().height())
                trouves.append(QStringLiteral("%1 %2/%3 wraps beyond its height").arg(contexte, fenetre->objectName(), l->objectName()));
        } else {
            // With a buddy, its access key shows underlined, not as "&".
            for (const QString& ligne : (l->buddy() ? sansMnemonique(l->text()) : l->text()).split(u'\n'))
                verifier(l, ligne, place(l));
        }
    }
    for (QLineEdit* b : fenetre->findChildren<QLineEdit*>())
        if (b->isVisibleTo(fenetre))
            verifier(b, b->text(), place(b));
    for (QPushButton* b : fenetre->findChildren<QPushButton*>())
        if (b->isVisibleTo(fenetre))
            verifier(b, sansMnemonique(b->text()), place(b));
    for (QListWidget* liste : fenetre->findChildren<QListWidget*>())
        for (int i = 0; i < liste->count(); ++i)
            verifier(liste, liste->item(i)->text(), liste->visualItemRect(liste->item(i)).width());
    return trouves;
}

// What does not show whole in one of Vobi's own windows at the size it has:
// the window past its screen, a table that scrolls sideways or a column
// narrower than its contents or heading, a text cut.
QStringList horsDeVue(QWidget* fenetre, const QString& contexte)
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QStringList trouves;
    const QString nom = contexte + QLatin1Char(' ') + fenetre->objectName();
    const QRect ecran = fenetre->screen()->availableGeometry();
    if (!ecran.contains(fenetre->frameGeometry()))
        trouves.append(QStringLiteral("%1 at %2,%3 %4x%5 past the screen %6x%7")
                           .arg(nom)
                           .arg(fenetre->frameGeometry().x())
                           .arg(fenetre->frameGeometry().y())
                           .arg(fenetre->frameGeometry().width())
                           .arg(fenetre->frameGeometry().height())
                           .arg(ecran.width())
                           .arg(ecran.height()));
    for (QTableWidget* table : fenetre->findChildren<QTableWidget*>()) {
        if (!table->isVisible())
            continue;
        if (table->horizontalScrollBar()->maximum() > 0)
            trouves.append(QStringLiteral("%1/%2 scrolls sideways by %3 px").arg(nom, table->objectName()).arg(table->horizontalScrollBar()->maximum()));
        for (int c = 0; c < table->columnCount(); ++c) {
            if (table->isColumnHidden(c))
                continue;
            int besoin = table->horizontalHeader()->isHidden() ? 0 : table->horizontalHeader()->sectionSizeHint(c);
            for (int r = 0; r < table->rowCount(); ++r)
                besoin = qMax(besoin, table->sizeHintForIndex(table->model()->index(r, c)).width());
            if (table->columnWidth(c) < besoin)
                trouves.append(QStringLiteral("%1/%2 column %3: %4 < %5 px").arg(nom, table->objectName()).arg(c).arg(table->columnWidth(c)).arg(besoin));
        }
    }
    trouves += coupes(fenetre, contexte);
    return trouves;
}

// The child process on one screen at one scale: Vobi's own windows after a
// run, in both languages, each as it opens. Prints what does not show
// whole, then the number of windows measured.
int mesurerVobi()
{
    int mesures = 0;
    for (const QString& langue : { QStringLiteral("Francais"), QStringLiteral("English") }) {
        Fixture f;
        f.langue(langue);
        Main m(f.contexte);
        m.AppLangue();
        Fenetre::montrer(&m);
        m.afficherSimulation();
        auto* simulation = Fenetres::seule<Simulation1>();
        if (!simulation || !simuler(*simulation, QStringLiteral("euromillions"), QStringLiteral("5000")))
            return 1;
        simulation->Command4_Click();
        simulation->CommandAide_Click();
        Vies1* v = vies(*simulation, true);
        if (!v)
            return 1;
        for (QWidget* w : std::initializer_list<QWidget*> { simulation, Fenetres::seule<TableGains>(), Fenetres::seule<Aide1>(), v, v->comparaison() }) {
            if (!w)
                return 1;
            for (const QString& trouve : horsDeVue(w, QStringLiteral("[%1]").arg(langue)))
                std::printf("%s\n", qPrintable(trouve));
            std::fprintf(stderr, "%s %s: %dx%d, at least %dx%d\n", qPrintable(langue), qPrintable(w->objectName()), w->width(),
                w->height(), w->minimumSizeHint().width(), w->minimumSizeHint().height());
            ++mesures;
        }
        m.close();
        Fenetres::fermerToutes();
    }
    std::printf("windows %d\n", mesures);
    return 0;
}

// The child process at one scale: every window in both languages, the main
// window's drawn boxes at their widest, the statistics window with each set
// of counts under a French and an English locale. Prints what is cut, then
// the number of windows measured.
int mesurer(const QString& famille)
{
    if (!famille.isEmpty()) {
        QFont police = QApplication::font();
        police.setFamilies({ famille });
        QApplication::setFont(police);
    }
    int mesures = 0;
    for (const QString& langue : { QStringLiteral("Francais"), QStringLiteral("English") }) {
        for (const QLocale& locale : { QLocale(QLocale::French, QLocale::France), QLocale(QLocale::English, QLocale::UnitedStates) }) {
            QLocale::setDefault(locale);
            for (const Comptes& c : jeux) {
                Fixture f;
                f.langue(langue);
                prendre(f.registre, c);
                Main m(f.contexte);
                const QList<QWidget*> fenetres = ouvrir(m);
                for (int i = 7; i < 14; ++i)
                    boite(m, i)->setText(QStringLiteral("49"));
                const QString contexte = QStringLiteral("[%1, %2, %3]").arg(langue, locale.name(), QLatin1String(c.nom));
                for (QWidget* fenetre : fenetres) {
                    for (const QString& coupe : coupes(fenetre, contexte))
                        std::printf("%s\n", qPrintable(coupe));
                    ++mesures;
                }
                // The simulation window after a run of a lottery with money,
                // then with its status line as a long run shows it.
                auto* simulation = Fenetres::seule<Simulation1>();
                if (&c == &jeux[0]) {
                    if (!simuler(*simulation, QStringLiteral("euromillions"), QStringLiteral("1000")))
                        return 1;
                    for (const QString& coupe : coupes(simulation, contexte + QStringLiteral(" [euromillions]")))
                        std::printf("%s\n", qPrintable(coupe));
                    // Its lifetimes and their comparison on one budget.
                    Vies1* v = vies(*simulation, true);
                    if (!v)
                        return 1;
                    for (QWidget* w : std::initializer_list<QWidget*> { v, v->comparaison() })
                        for (const QString& coupe : coupes(w, contexte + QStringLiteral(" [lifetimes]")))
                            std::printf("%s\n", qPrintable(coupe));
                    v->close();
                    if (!progression(*simulation))
                        return 1;
                    for (const QString& coupe : coupes(simulation, contexte + QStringLiteral(" [running]")))
                        std::printf("%s\n", qPrintable(coupe));
                    simulation->Command2_Click();
                }
                if (mesures == NombreFenetres) {
                    // The type each kind of control was given, for the log.
                    for (QWidget* fenetre : fenetres)
                        for (const QWidget* w : fenetre->findChildren<QWidget*>())
                            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
                                std::fprintf(stderr, "%s/%s: %s %gpt stretch %d\n", qPrintable(fenetre->objectName()),
                                    qPrintable(w->objectName()), qPrintable(QFontInfo(w->font()).family()),
                                    w->font().pointSizeF(), w->font().stretch());
                }
                m.close();
                Fenetres::fermerToutes();
            }
        }
    }
    std::printf("windows %d\n", mesures);
    return 0;
}

// The six windows in one language, the statistics with four-digit counts
// and two-digit percentages, saved as pictures; then the simulation window
// after runs of EuroMillions and Powerball, and EuroMillions' prize table.
int capturer(const QString& dossier, const QString& echelle)
{
    QDir().mkpath(dossier);
    for (const QString& langue : { QStringLiteral("Francais"), QStringLiteral("English") }) {
        QLocale::setDefault(langue == QLatin1String("Francais") ? QLocale(QLocale::French, QLocale::France)
                                                                : QLocale(QLocale::English, QLocale::UnitedStates));
        Fixture f;
        f.langue(langue);
        prendre(f.registre, jeux[5]);
        Main m(f.contexte);
        const QList<QWidget*> fenetres = ouvrir(m);
        f.plateforme.attendre(f.texte(Sections::Main, QStringLiteral("TitreResult")), Reponse::Ok);
        for (int i = 0; i < 7; ++i)
            boite(m, i)->setText(QString::number(7 * i + 3));
        m.Command1_Click();
        if (!f.plateforme.ecarts().isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(f.plateforme.ecarts()));
            return 1;
        }
        prendre(f.registre, jeux[5]);
        Fenetres::seule<Stat>()->Form_Load();
        for (QWidget* fenetre : fenetres) {
            if (!fenetre->grab().save(QStringLiteral("%1/%2-%3-x%4.png").arg(dossier, fenetre->objectName(), langue, echelle)))
                return 1;
        }
        auto* simulation = Fenetres::seule<Simulation1>();
        for (const QString& format : { QStringLiteral("euromillions"), QStringLiteral("powerball") }) {
            if (!simuler(*simulation, format, QStringLiteral("1000000"))
                || !simulation->grab().save(QStringLiteral("%1/Simulation1-%2-%3-x%4.png").arg(dossier, format, langue, echelle)))
                return 1;
        }
        auto* formats = simulation->findChild<QComboBox*>(QStringLiteral("Combo2"));
        formats->setCurrentIndex(formats->findData(QStringLiteral("euromillions")));
        simulation->Command4_Click();
        auto* table = Fenetres::seule<TableGains>();
        if (!table || !table->grab().save(QStringLiteral("%1/TableGains-%2-%3-x%4.png").arg(dossier, table->format().id, langue, echelle)))
            return 1;
        simulation->CommandAide_Click();
        auto* aide = Fenetres::seule<Aide1>();
        if (!aide || !aide->grab().save(QStringLiteral("%1/Aide1-%2-x%3.png").arg(dossier, langue, echelle)))
            return 1;
        simulation->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("5200"));
        Vies1* v = vies(*simulation, true);
        if (!v || !v->grab().save(QStringLiteral("%1/Vies1-euromillions-%2-x%3.png").arg(dossier, langue, echelle))
            || !v->comparaison()->grab().save(QStringLiteral("%1/Comparaison1-euromillions-%2-x%3.png").arg(dossier, langue, echelle)))
            return 1;
        m.close();
        Fenetres::fermerToutes();
    }
    return 0;
}

double luminance(QColor c)
{
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

double contraste(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The test's child at scale `echelle` on a screen of `ecran` logical pixels.
QProcess* enfant(const QStringList& arguments, const QString& echelle, QSize ecran = QSize(1280, 720))
{
    auto* p = new QProcess;
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    const QString dossier = QStringLiteral(VOBI_CAPTURES);
    QDir().mkpath(dossier);
    if (!Fenetres::ecranSimule(environnement, ecran, echelle, dossier))
        qFatal("cannot write the screen's file in %s", qPrintable(dossier));
    p->setProcessEnvironment(environnement);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(), arguments);
    return p;
}

} // namespace

class LisibiliteTest : public Suite {
    Q_OBJECT
private slots:
    void textesEntiers_data();
    void textesEntiers();
    void fenetresVobiEntieres_data();
    void fenetresVobiEntieres();
    void contrasteDesCouleurs_data();
    void contrasteDesCouleurs();
    void tirageLisibleALEcran();
    void captures_data();
    void captures();
};

void LisibiliteTest::textesEntiers_data()
{
    QTest::addColumn<QString>("echelle");
    QTest::addColumn<QString>("famille");
    // The desktop's default face, then the design's Windows faces and their
    // metric stand-ins where the machine has them.
    QStringList familles { QString() };
    for (const char* nom : { "MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "Segoe UI", "DejaVu Sans", "Liberation Sans", "Nimbus Sans" }) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(nom)))
            familles.append(QString::fromLatin1(nom));
    }
    for (const char* echelle : { "1", "1.5", "2" }) {
        for (const QString& famille : familles)
            QTest::addRow("scale %s, %s", echelle, famille.isEmpty() ? "default face" : qPrintable(famille)) << echelle << famille;
    }
}

// Each text of the five windows, in each language and for each set of
// counts, measured in the type the control shows it in against the room the
// control gives it.
void LisibiliteTest::textesEntiers()
{
    QFETCH(QString, echelle);
    QFETCH(QString, famille);
    std::unique_ptr<QProcess> p(enfant({ QStringLiteral("--mesurer"), famille }, echelle));
    QVERIFY(p->waitForFinished(120000));
    QCOMPARE(p->exitCode(), 0);
    const QStringList lignes = QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!lignes.isEmpty());
    QCOMPARE(lignes.last(), QStringLiteral("windows %1").arg(2 * 2 * std::size(jeux) * NombreFenetres));
    QVERIFY2(lignes.size() == 1, qPrintable(lignes.join(u'\n')));
}

void LisibiliteTest::fenetresVobiEntieres_data()
{
    QTest::addColumn<QString>("echelle");
    QTest::addColumn<QSize>("ecran");
    for (const QSize ecran : { QSize(1280, 720), QSize(1600, 1000) })
        for (const char* echelle : { "1", "1.5", "2" })
            QTest::addRow("%dx%d, scale %s", ecran.width(), ecran.height(), echelle) << echelle << ecran;
}

// The simulation, the prize table, the lifetimes and their comparison after
// a run, at the size each opens at on a screen of the smallest size they
// are made for and a larger one: on the screen, every column of every table
// wholly seen without scrolling sideways, no text cut.
void LisibiliteTest::fenetresVobiEntieres()
{
    QFETCH(QString, echelle);
    QFETCH(QSize, ecran);
    std::unique_ptr<QProcess> p(enfant({ QStringLiteral("--vobi") }, echelle, ecran));
    QVERIFY(p->waitForFinished(180000));
    QCOMPARE(p->exitCode(), 0);
    const QStringList lignes = QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!lignes.isEmpty());
    QCOMPARE(lignes.last(), QStringLiteral("windows 10"));
    QVERIFY2(lignes.size() == 1, qPrintable(lignes.join(u'\n')));
}

void LisibiliteTest::contrasteDesCouleurs_data()
{
    QTest::addColumn<QString>("fenetre");
    for (const char* nom : { "Main", "Stat", "Langueform", "Regles1", "Apropos2", "Simulation1", "TableGains", "Aide1", "Vies1", "Comparaison1" })
        QTest::newRow(nom) << nom;
}

// Every control that shows text, in the colours in effect for its state, in
// an active and an inactive window; the list's selected entry too.
void LisibiliteTest::contrasteDesCouleurs()
{
    QFETCH(QString, fenetre);
    Fixture f;
    f.langue();
    Main m(f.contexte);
    QWidget* w = nullptr;
    for (QWidget* ouverte : ouvrir(m))
        if (ouverte->objectName() == fenetre)
            w = ouverte;
    if (fenetre == QLatin1String("TableGains")) {
        Fenetres::seule<Simulation1>()->Command4_Click();
        w = Fenetres::seule<TableGains>();
    }
    if (fenetre == QLatin1String("Aide1")) {
        Fenetres::seule<Simulation1>()->CommandAide_Click();
        w = Fenetres::seule<Aide1>();
    }
    if (fenetre.startsWith(QLatin1String("Vies1")) || fenetre == QLatin1String("Comparaison1")) {
        auto* simulation = Fenetres::seule<Simulation1>();
        QVERIFY(simuler(*simulation, QStringLiteral("euromillions"), QStringLiteral("104")));
        Vies1* v = vies(*simulation, fenetre == QLatin1String("Comparaison1"));
        QVERIFY(v);
        w = v->comparaison() ? static_cast<QWidget*>(v->comparaison()) : v;
    }
    QVERIFY(w);

    QStringList faibles;
    auto verifier = [&](const QWidget* c, QPalette::ColorRole texte, QPalette::ColorRole fond) {
        for (QPalette::ColorGroup groupe : { QPalette::Active, QPalette::Inactive }) {
            const QPalette::ColorGroup g = c->isEnabled() ? groupe : QPalette::Disabled;
            const double r = contraste(c->palette().color(g, texte), c->palette().color(g, fond));
            if (r < 4.5)
                faibles.append(QStringLiteral("%1 %2 on %3: %4").arg(c->objectName(), c->palette().color(g, texte).name(),
                    c->palette().color(g, fond).name()).arg(r, 0, 'f', 2));
        }
    };
    int vus = 0;
    for (const QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisible() || c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (qobject_cast<const QLabel*>(c) && qobject_cast<const QLabel*>(c)->pixmap().isNull())
            verifier(c, c->foregroundRole(), QPalette::Window);
        else if (qobject_cast<const QLineEdit*>(c) || c->inherits("QAbstractScrollArea"))
            verifier(c, QPalette::Text, QPalette::Base);
        else if (qobject_cast<const QPushButton*>(c))
            verifier(c, QPalette::ButtonText, QPalette::Button);
        else
            continue;
        if (qobject_cast<const QListWidget*>(c))
            verifier(c, QPalette::HighlightedText, QPalette::Highlight);
        ++vus;
    }
    m.close();
    QVERIFY(vus > 0);
    QVERIFY2(faibles.isEmpty(), qPrintable(faibles.join(u'\n')));
}

// The drawn numbers as the screen shows them: in each disabled box, the
// pixel of the figure that stands out most from the box's background.
void LisibiliteTest::tirageLisibleALEcran()
{
    Fixture f;
    f.langue();
    PlateformeTest& p = f.plateforme;
    Main m(f.contexte);
    m.AppLangue();
    Fenetre::montrer(&m);
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    for (int i = 0; i < 7; ++i)
        boite(m, i)->setText(QString::number(i + 1));
    p.attendre(f.texte(Sections::Main, QStringLiteral("TitreResult")), Reponse::Ok);
    m.Command1_Click();
    QVERIFY2(p.ecarts().isEmpty(), qPrintable(p.ecarts()));

    const QImage image = m.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    for (int i = 7; i < 14; ++i) {
        const QLineEdit* tiree = boite(m, i);
        QVERIFY(!tiree->isEnabled());
        QVERIFY(tiree->text().toInt() >= 1);
        const QRect r(tiree->mapTo(&m, QPoint(0, 0)) * ratio, tiree->size() * ratio);
        // Inside the frame: the background at the left edge, the figure centred.
        const QRect dedans = r.adjusted(int(3 * ratio), int(3 * ratio), -int(3 * ratio), -int(3 * ratio));
        const QColor fond = image.pixelColor(dedans.left(), dedans.center().y());
        double meilleur = 1;
        for (int y = dedans.top(); y <= dedans.bottom(); ++y)
            for (int x = dedans.left(); x <= dedans.right(); ++x)
                meilleur = qMax(meilleur, contraste(image.pixelColor(x, y), fond));
        QVERIFY2(meilleur >= 4.5, qPrintable(QStringLiteral("%1 \"%2\": %3 to 1 on %4")
                                              .arg(tiree->objectName(), tiree->text())
                                              .arg(meilleur, 0, 'f', 2)
                                              .arg(fond.name())));
    }
    m.close();
}

void LisibiliteTest::captures_data()
{
    QTest::addColumn<QString>("echelle");
    QTest::newRow("scale 1") << "1";
    QTest::newRow("scale 2") << "2";
}

// The five windows in both languages, kept with the end-to-end test's
// pictures for a look.
void LisibiliteTest::captures()
{
    QFETCH(QString, echelle);
    const QString dossier = QStringLiteral(VOBI_CAPTURES);
    std::unique_ptr<QProcess> p(enfant({ QStringLiteral("--captures"), dossier, echelle }, echelle));
    QVERIFY(p->waitForFinished(120000));
    QCOMPARE(p->exitCode(), 0);
    for (const char* fenetre : { "Main", "Stat", "Langueform", "Regles1", "Apropos2", "Simulation1", "Simulation1-euromillions",
             "Simulation1-powerball", "TableGains-euromillions", "Aide1", "Vies1-euromillions", "Comparaison1-euromillions" }) {
        for (const char* langue : { "Francais", "English" }) {
            const QImage image(QStringLiteral("%1/%2-%3-x%4.png").arg(dossier, QLatin1String(fenetre), QLatin1String(langue), echelle));
            QVERIFY2(!image.isNull(), fenetre);
        }
    }
    qInfo("pictures in %s", qPrintable(dossier));
}

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--vobi") == 0)
        return mesurerVobi();
    if (argc == 3 && qstrcmp(argv[1], "--mesurer") == 0)
        return mesurer(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && qstrcmp(argv[1], "--captures") == 0)
        return capturer(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    LisibiliteTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "lisibilite_test.moc"
