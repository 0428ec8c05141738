/*
 * Tests the drawing code in Dessins with Qt's data-driven tests. It covers the symmetric log scale
 * and its inverse, the histogram of nets sorted into classes, a chart of sample paths read back
 * from its pixels, and a summary's tables painted onto a canvas wider than the page. Each _data
 * slot fills a table of rows. Its twin slot then runs once per row, fetches that row's values with
 * QFETCH and compares the drawing code's result with them. QTEST_MAIN builds the runner, and the
 * moc include supplies the Q_OBJECT code.
 */
#include "drawing/Dessins.h"
#include "tests/support/Suite.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

class DessinTest : public Suite {
    Q_OBJECT
private slots:
    void echelle_data();
    void echelle();
    void histogramme_data();
    void histogramme();
    void cheminAttenduDroit();
    void resumeDansLaPage_data();
    void resumeDansLaPage();
};

using Classes = std::vector<std::uint64_t>;
using Nets = std::vector<qint64>;
// Registering the vector aliases as metatypes lets them serve as QTest column types; without it,
// addColumn and QFETCH on them would not compile.
Q_DECLARE_METATYPE(Classes)
Q_DECLARE_METATYPE(Nets)

void DessinTest::echelle_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("unite");
    QTest::addColumn<double>("attendu");
    QTest::newRow("zero") << 0.0 << 100.0 << 0.0;
    // The rows fit sign(x)·log10(1 + |x|/unite): 100 over a unit of 100 gives log10(2), and 999000
    // over 1000 gives log10(1000) = 3.
    QTest::newRow("one unit") << 100.0 << 100.0 << std::log10(2.0);
    QTest::newRow("a loss, the same on the other side") << -100.0 << 100.0 << -std::log10(2.0);
    QTest::newRow("a thousand units") << 999'000.0 << 1'000.0 << 3.0;
}

// The scale and its inverse.
void DessinTest::echelle()
{
    QFETCH(double, x);
    QFETCH(double, unite);
    QFETCH(double, attendu);
    QVERIFY(std::abs(Dessins::symlog(x, unite) - attendu) < 1e-12);
    // The inverse is checked with a relative tolerance floored at 1, so the zero row still gets a
    // bound of 1e-6 rather than zero.
    QVERIFY(std::abs(Dessins::symlogInverse(attendu, unite) - x) < 1e-6 * std::max(1.0, std::abs(x)));
}

void DessinTest::histogramme_data()
{
    QTest::addColumn<Nets>("nets");
    QTest::addColumn<double>("unite");
    QTest::addColumn<Classes>("comptes");
    // The class count passed in is the size of the expected vector, so each row fixes both the
    // number of classes and their counts; with no nets, all three classes stay empty.
    QTest::newRow("none") << Nets {} << 10.0 << Classes { 0, 0, 0 };
    QTest::newRow("all alike, in the middle") << Nets { 5, 5, 5 } << 10.0 << Classes { 0, 3, 0 };
    // One net per class: the highest value is counted in the last class and not past it.
    QTest::newRow("the highest in the last class") << Nets { -100, 0, 100 } << 100.0 << Classes { 1, 1, 1 };
    // Losses near what was spent share a class; a large win has its own.
    QTest::newRow("a crowd and a win") << Nets { -1000, -990, -980, 0, 999'000 } << 1'000.0 << Classes { 4, 0, 0, 1 };
}

void DessinTest::histogramme()
{
    QFETCH(Nets, nets);
    QFETCH(double, unite);
    QFETCH(Classes, comptes);
    const Dessins::Histogramme h = Dessins::histogramme(nets, unite, comptes.size());
    QCOMPARE(h.comptes, comptes);
}

// The sample paths over a linear scale: the expected net, lost at a steady
// pace, is a straight line, read back from the picture's pixels of its colour.
void DessinTest::cheminAttenduDroit()
{
    Vies::Resultat r;
    r.vies = 3;
    r.tirages = 5200;
    r.parSemaine = 2;
    r.depense = 1'300'000;
    r.attendu = -650'000;
    for (std::uint64_t k = 1; k <= 10; ++k)
        r.points.push_back(520 * k);
    // Three paths that share their first four points and then part by the win added from the
    // fifth, so only the expected line stays straight.
    for (qint64 gain : { 0LL, 400'000LL, 2'000'000LL }) {
        std::vector<qint64> chemin;
        for (std::uint64_t k = 1; k <= 10; ++k)
            chemin.push_back(-qint64(130'000 * k) + (k >= 5 ? gain : 0));
        r.chemins.push_back(chemin);
    }
    Dessins::Textes t;
    t.titre = QStringLiteral("paths");
    t.argent = [](qint64 m) { return QString::number(m / 100); };
    // RGB32 makes pixel() return opaque values that compare exactly with the colour's rgb().
    const QImage image = Dessins::cheminsVies(r, t).convertToFormat(QImage::Format_RGB32);
    const QRgb orange = QColor(230, 140, 0).rgb();
    QList<QPointF> points;
    // For each column, the mean y of the exactly orange pixels gives the line's centre there;
    // antialiased edge pixels do not match and are left out.
    for (int x = 0; x < image.width(); ++x) {
        double somme = 0;
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) == orange) {
                somme += y;
                ++n;
            }
        // Columns crossed by the line alone, not its label.
        if (n > 0 && n <= 6)
            points.append(QPointF(x, somme / n));
    }
    // The line must be found in more than half of the columns.
    QVERIFY(points.size() > image.width() / 2);
    const QPointF a = points.first(), b = points.last();
    // y grows downward, so this asks the line to fall by more than 50 pixels from left to right as
    // the net drops.
    QVERIFY(b.y() > a.y() + 50);
    double ecart = 0;
    for (const QPointF& q : points)
        ecart = std::max(ecart, std::abs(q.y() - (a.y() + (b.y() - a.y()) * (q.x() - a.x()) / (b.x() - a.x()))));
    QVERIFY2(ecart < 3, qPrintable(QString::number(ecart)));
}

void DessinTest::resumeDansLaPage_data()
{
    QTest::addColumn<int>("colonnes");
    QTest::addColumn<QString>("entete");
    QTest::addColumn<QString>("cellule");
    QTest::newRow("a narrow table") << 3 << "Tier" << "12.5 %";
    QTest::newRow("long headings") << 6 << "Attente médiane simulée en années" << "1 234,5";
    QTest::newRow("wide figures") << 10 << "Wait" << "1 234 567 890,12 €";
}

// The summary's tables drawn on a page: nothing past its right edge,
// whatever the width of their headings and figures.
void DessinTest::resumeDansLaPage()
{
    QFETCH(int, colonnes);
    QFETCH(QString, entete);
    QFETCH(QString, cellule);
    Dessins::Resume resume;
    resume.titre = QStringLiteral("Summary");
    // One figure row, a heading row of colonnes headings and 14 rows of cells, all using the row's
    // texts.
    resume.chiffres = { { QStringLiteral("Spent in a lifetime"), cellule } };
    QStringList titres, rang;
    for (int c = 0; c < colonnes; ++c) {
        titres << entete;
        rang << cellule;
    }
    resume.paliers = { titres };
    for (int t = 0; t < 14; ++t)
        resume.paliers.append(rang);
    // An A4 page's text width at 150 dots per inch, on a canvas twice as wide.
    const QRect page(0, 0, 1063, 1578);
    // The painter draws onto the whole wider canvas, so anything drawn past the page's right edge
    // lands in the right half, where it can be seen.
    QImage toile(page.width() * 2, page.height(), QImage::Format_RGB32);
    toile.fill(Qt::white);
    QPainter p(&toile);
    Dessins::peindreResume(p, page, resume, {});
    p.end();
    // Scans the right half for any pixel that is not white and keeps the rightmost x, which the
    // failure message reports; -1 means nothing spilled.
    int plusADroite = -1;
    for (int y = 0; y < toile.height(); ++y)
        for (int x = page.width(); x < toile.width(); ++x)
            if (toile.pixel(x, y) != QColor(Qt::white).rgb())
                plusADroite = qMax(plusADroite, x);
    QVERIFY2(plusADroite < 0, qPrintable(QStringLiteral("drawn up to x = %1 on a page %2 wide").arg(plusADroite).arg(page.width())));
}

QTEST_MAIN(DessinTest)
#include "dessin_test.moc"
