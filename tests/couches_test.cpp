// The product's folders are layers: a file includes from its own folder and
// from the folders below it, never from one above it or beside it.
#include "tests/support/Suite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// From the bottom up; main.cpp, at the top, may include anything.
const QStringList Couches = { QStringLiteral("base"), QStringLiteral("platform"), QStringLiteral("files"),
    QStringLiteral("net"), QStringLiteral("game"), QStringLiteral("report"), QStringLiteral("windows") };

struct Inclusion {
    QString fichier;  // relative to the source root
    int ligne;
    QString cible;    // as written between the quotes
};

QString racine()
{
    return QStringLiteral(VOBI_DOSSIER_SOURCE);
}

// The quoted includes of every source of the product.
QList<Inclusion> inclusions()
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    QStringList fichiers = { QStringLiteral("main.cpp") };
    for (const QString& dossier : Couches) {
        QDirIterator it(racine() + QLatin1Char('/') + dossier, { QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.in") },
            QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            fichiers.append(QDir(racine()).relativeFilePath(it.next()));
    }
    QList<Inclusion> trouvees;
    for (const QString& nom : fichiers) {
        QFile f(racine() + QLatin1Char('/') + nom);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            qFatal("cannot read %s", qPrintable(nom));
        int numero = 0;
        while (!f.atEnd()) {
            ++numero;
            const auto m = include.match(QString::fromUtf8(f.readLine()));
            if (m.hasMatch())
                trouvees.append({ nom, numero, m.captured(1) });
        }
    }
    return trouvees;
}

// The layer of a path's first folder; main.cpp is above them all, and a
// path outside the layers (a generated header aside) has none.
int couche(const QString& chemin)
{
    if (chemin == QLatin1String("main.cpp"))
        return int(Couches.size());
    return int(Couches.indexOf(chemin.section(QLatin1Char('/'), 0, 0)));
}

} // namespace

class CouchesTest : public Suite {
    Q_OBJECT
private slots:
    void aucuneInclusionNeRemonte();
    void laPlateformeNeConnaitPasLeProgramme_data();
    void laPlateformeNeConnaitPasLeProgramme();
};

void CouchesTest::aucuneInclusionNeRemonte()
{
    const QList<Inclusion> toutes = inclusions();
    QStringList fautes;
    int entreDossiers = 0;
    for (const Inclusion& i : toutes) {
        const int depuis = couche(i.fichier);
        const int vers = couche(i.cible);
        QVERIFY2(vers >= 0 || i.cible.section(QLatin1Char('/'), 0, 0) == QLatin1String("tests") || !i.cible.contains(QLatin1Char('/')),
            qPrintable(QStringLiteral("%1:%2 includes \"%3\", outside every layer").arg(i.fichier).arg(i.ligne).arg(i.cible)));
        if (vers < 0)
            continue;
        if (i.fichier.section(QLatin1Char('/'), 0, 0) != i.cible.section(QLatin1Char('/'), 0, 0))
            ++entreDossiers;
        if (vers > depuis)
            fautes.append(QStringLiteral("%1:%2 includes \"%3\" (%4 is above %5)")
                              .arg(i.fichier).arg(i.ligne).arg(i.cible, Couches.value(vers), Couches.value(depuis, QStringLiteral("main.cpp"))));
    }
    // The walk saw the code: the windows alone include from every layer below.
    QVERIFY2(entreDossiers > 50, qPrintable(QString::number(entreDossiers)));
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
}

void CouchesTest::laPlateformeNeConnaitPasLeProgramme_data()
{
    QTest::addColumn<QString>("mot");
    QTest::newRow("report IDs") << "IdRapport";
    QTest::newRow("language files") << "Vrel - Vobi";
    QTest::newRow("language sections") << "Sections::";
    QTest::newRow("the main window") << "\"Main\"";
    QTest::newRow("the statistics window") << "\"Stat\"";
    QTest::newRow("a language key") << "\"Oui\"";
}

void CouchesTest::laPlateformeNeConnaitPasLeProgramme()
{
    QFETCH(QString, mot);
    QDirIterator it(racine() + QStringLiteral("/platform"), QDir::Files);
    int lus = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        ++lus;
        const QString texte = QString::fromUtf8(f.readAll());
        QVERIFY2(!texte.contains(mot), qPrintable(QStringLiteral("%1 names %2").arg(it.fileName(), mot)));
    }
    QVERIFY(lus >= 4);
}

QTEST_MAIN(CouchesTest)
#include "couches_test.moc"
