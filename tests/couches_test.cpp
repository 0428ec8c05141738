// The product's folders are layers: a file includes from its own folder and
// from the folders below it, never from one above it or beside it. Within a
// folder, the files are in the order its CMakeLists.txt lists them, and a
// file includes only those listed before it. No includes go round in a
// circle.
#include "tests/support/Suite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <functional>

namespace {

struct Inclusion {
    QString fichier;  // relative to the source root
    int ligne;
    QString cible;    // as written between the quotes
};

QString racine()
{
    return QStringLiteral(VOBI_DOSSIER_SOURCE);
}

QString lire(const QString& nom)
{
    QFile f(racine() + QLatin1Char('/') + nom);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(nom));
    return QString::fromUtf8(f.readAll());
}

const QRegularExpression& blocBibliotheque()
{
    static const QRegularExpression bloc(QStringLiteral("qt_add_library\\(\\s*vobi_\\w+\\s+STATIC([^)]*)\\)"));
    return bloc;
}

// The layers from the bottom up, in the order the top CMakeLists.txt adds
// their folders: those that make a library of the product.
const QStringList& couches()
{
    static const QStringList liste = [] {
        static const QRegularExpression dossier(QStringLiteral("^add_subdirectory\\((\\w+)\\)"), QRegularExpression::MultilineOption);
        QStringList l;
        auto it = dossier.globalMatch(lire(QStringLiteral("CMakeLists.txt")));
        while (it.hasNext()) {
            const QString nom = it.next().captured(1);
            QFile f(racine() + QLatin1Char('/') + nom + QStringLiteral("/CMakeLists.txt"));
            if (f.open(QIODevice::ReadOnly) && blocBibliotheque().match(QString::fromUtf8(f.readAll())).hasMatch())
                l.append(nom);
        }
        return l;
    }();
    return liste;
}

// The programs' own files beside the layers, above them all: they may
// include anything.
const QStringList& programmes()
{
    static const QStringList liste = QDir(racine()).entryList({ QStringLiteral("*.cpp") }, QDir::Files, QDir::Name);
    return liste;
}

// The product's sources, relative to the source root.
QStringList sources()
{
    QStringList fichiers = programmes();
    for (const QString& dossier : couches()) {
        QDirIterator it(racine() + QLatin1Char('/') + dossier, { QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.in") },
            QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            fichiers.append(QDir(racine()).relativeFilePath(it.next()));
    }
    return fichiers;
}

// The quoted includes of every source of the product.
QList<Inclusion> inclusions()
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    QList<Inclusion> trouvees;
    for (const QString& nom : sources()) {
        int numero = 0;
        for (const QString& ligne : lire(nom).split(QLatin1Char('\n'))) {
            ++numero;
            const auto m = include.match(ligne);
            if (m.hasMatch())
                trouvees.append({ nom, numero, m.captured(1) });
        }
    }
    return trouvees;
}

// The layer of a path's first folder; the programs are above them all, and a
// path outside the layers (a generated header aside) has none.
int couche(const QString& chemin)
{
    if (programmes().contains(chemin))
        return int(couches().size());
    return int(couches().indexOf(chemin.section(QLatin1Char('/'), 0, 0)));
}

QString dossierDe(const QString& chemin)
{
    return chemin.contains(QLatin1Char('/')) ? chemin.section(QLatin1Char('/'), 0, 0) : QString();
}

// A header and its implementation are one module: "windows/Main" for
// windows/Main.h and windows/Main.cpp; a generated header's template counts
// as the header.
QString module(const QString& chemin)
{
    QString m = chemin;
    for (const char* fin : { ".h.in", ".h", ".cpp", ".in" }) {
        if (m.endsWith(QLatin1String(fin)))
            return m.chopped(qsizetype(qstrlen(fin)));
    }
    return m;
}

// Each folder's modules in the order its library lists its sources.
QHash<QString, int> rangs()
{
    static const QRegularExpression source(QStringLiteral("(\\w+)\\.(?:h|cpp)\\b"));
    QHash<QString, int> rang;
    for (const QString& dossier : couches()) {
        const auto m = blocBibliotheque().match(lire(dossier + QStringLiteral("/CMakeLists.txt")));
        if (!m.hasMatch())
            qFatal("%s/CMakeLists.txt lists no library", qPrintable(dossier));
        auto it = source.globalMatch(m.captured(1));
        int suivant = 0;
        while (it.hasNext()) {
            const QString nom = dossier + QLatin1Char('/') + it.next().captured(1);
            if (!rang.contains(nom))
                rang.insert(nom, suivant++);
        }
    }
    return rang;
}

// The folders each layer's library links, directly or through another
// layer's, as its CMakeLists.txt says.
QHash<QString, QSet<QString>> liens()
{
    static const QRegularExpression nom(QStringLiteral("qt_add_library\\(\\s*(vobi_\\w+)"));
    static const QRegularExpression lien(QStringLiteral("target_link_libraries\\(\\s*vobi_\\w+([^)]*)\\)"));
    static const QRegularExpression bibliotheque(QStringLiteral("\\bvobi_\\w+"));
    QHash<QString, QString> dossierDe;
    QHash<QString, QSet<QString>> directs;
    for (const QString& dossier : couches()) {
        const QString texte = lire(dossier + QStringLiteral("/CMakeLists.txt"));
        dossierDe.insert(nom.match(texte).captured(1), dossier);
        auto it = bibliotheque.globalMatch(lien.match(texte).captured(1));
        while (it.hasNext())
            directs[dossier].insert(it.next().captured(0));
    }
    QHash<QString, QSet<QString>> tous;
    const std::function<QSet<QString>(const QString&)> atteints = [&](const QString& dossier) {
        if (tous.contains(dossier))
            return tous.value(dossier);
        QSet<QString> a;
        for (const QString& b : directs.value(dossier)) {
            const QString d = dossierDe.value(b);
            if (d.isEmpty() || d == dossier)
                continue;
            a.insert(d);
            a.unite(atteints(d));
        }
        tous.insert(dossier, a);
        return a;
    };
    for (const QString& dossier : couches())
        atteints(dossier);
    return tous;
}

} // namespace

class CouchesTest : public Suite {
    Q_OBJECT
private slots:
    void couchesDansLOrdre();
    void aucuneInclusionNeRemonte();
    void chaqueDossierNInclutQueCeQuIlLie();
    void dansUnDossierLOrdreDeSaListe();
    void aucunCercle();
    void laPlateformeNeConnaitPasLeProgramme_data();
    void laPlateformeNeConnaitPasLeProgramme();
};

// Read from the build: the layers from the bottom up, the lotteries and
// their engine above the game of seven numbers, the pictures above them,
// the console's library above them, below what reports failures and shows
// windows.
void CouchesTest::couchesDansLOrdre()
{
    const QStringList attendues = { QStringLiteral("base"), QStringLiteral("platform"), QStringLiteral("files"),
        QStringLiteral("net"), QStringLiteral("game"), QStringLiteral("lottery"), QStringLiteral("engine"),
        QStringLiteral("historique"), QStringLiteral("drawing"), QStringLiteral("figures"), QStringLiteral("console"),
        QStringLiteral("report"), QStringLiteral("windows") };
    QCOMPARE(couches(), attendues);
    QCOMPARE(programmes(), QStringList({ QStringLiteral("main.cpp"), QStringLiteral("vobi-simulation.cpp") }));
}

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
        if (dossierDe(i.fichier) != dossierDe(i.cible))
            ++entreDossiers;
        if (vers > depuis)
            fautes.append(QStringLiteral("%1:%2 includes \"%3\" (%4 is above %5)")
                              .arg(i.fichier).arg(i.ligne).arg(i.cible, couches().value(vers), couches().value(depuis, i.fichier)));
    }
    // The walk saw the code: the windows alone include from every layer below.
    QVERIFY2(entreDossiers > 50, qPrintable(QString::number(entreDossiers)));
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
}

// A folder includes only from the folders its library links: the game of
// seven numbers and the lotteries, each linked by neither, never reach into
// each other however the folders are ordered.
void CouchesTest::chaqueDossierNInclutQueCeQuIlLie()
{
    const QHash<QString, QSet<QString>> lies = liens();
    QStringList fautes;
    for (const Inclusion& i : inclusions()) {
        const QString depuis = dossierDe(i.fichier);
        const QString vers = dossierDe(i.cible);
        if (depuis.isEmpty() || vers.isEmpty() || depuis == vers || !couches().contains(vers))
            continue;
        if (!lies.value(depuis).contains(vers))
            fautes.append(QStringLiteral("%1:%2 includes \"%3\", but %4 does not link %5").arg(i.fichier).arg(i.ligne).arg(i.cible, depuis, vers));
    }
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
    QVERIFY(!lies.value(QStringLiteral("lottery")).contains(QStringLiteral("game")));
    QVERIFY(!lies.value(QStringLiteral("game")).contains(QStringLiteral("lottery")));
    QVERIFY(lies.value(QStringLiteral("engine")).contains(QStringLiteral("lottery")));
    // Both front ends stand on the figures; the windows never on the console.
    QVERIFY(!lies.value(QStringLiteral("windows")).contains(QStringLiteral("console")));
    QVERIFY(lies.value(QStringLiteral("windows")).contains(QStringLiteral("figures")));
}

// A language chooser that includes the main window, say, while the main
// window includes the chooser: the lower file of the two reaches up.
void CouchesTest::dansUnDossierLOrdreDeSaListe()
{
    const QHash<QString, int> rang = rangs();
    QStringList fautes;
    int dansUnDossier = 0;
    for (const Inclusion& i : inclusions()) {
        if (couche(i.cible) < 0 || dossierDe(i.fichier) != dossierDe(i.cible) || module(i.fichier) == module(i.cible))
            continue;
        ++dansUnDossier;
        const QString depuis = module(i.fichier);
        const QString vers = module(i.cible);
        if (!rang.contains(depuis) || !rang.contains(vers)) {
            fautes.append(QStringLiteral("%1:%2: %3 is not listed in %4/CMakeLists.txt")
                              .arg(i.fichier).arg(i.ligne).arg(rang.contains(depuis) ? i.cible : i.fichier, dossierDe(i.fichier)));
        } else if (rang.value(vers) >= rang.value(depuis)) {
            fautes.append(QStringLiteral("%1:%2 includes \"%3\", listed after it in %4/CMakeLists.txt")
                              .arg(i.fichier).arg(i.ligne).arg(i.cible, dossierDe(i.fichier)));
        }
    }
    QVERIFY2(dansUnDossier > 20, qPrintable(QString::number(dansUnDossier)));
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
}

// Between modules of any folders: a circle, shown from where it starts.
void CouchesTest::aucunCercle()
{
    QHash<QString, QSet<QString>> suivants;
    for (const Inclusion& i : inclusions()) {
        if (couche(i.cible) >= 0 && module(i.fichier) != module(i.cible))
            suivants[module(i.fichier)].insert(module(i.cible));
    }
    enum Etat { Nouveau, EnCours, Fini };
    QHash<QString, Etat> etats;
    QStringList chemin;
    QStringList cercle;
    std::function<void(const QString&)> visiter = [&](const QString& m) {
        etats[m] = EnCours;
        chemin.append(m);
        QStringList apres = suivants.value(m).values();
        apres.sort();
        for (const QString& s : apres) {
            if (!cercle.isEmpty())
                break;
            if (etats.value(s, Nouveau) == EnCours)
                cercle = chemin.mid(chemin.indexOf(s)) << s;
            else if (etats.value(s, Nouveau) == Nouveau)
                visiter(s);
        }
        chemin.removeLast();
        etats[m] = Fini;
    };
    QStringList modules = suivants.keys();
    modules.sort();
    for (const QString& m : modules) {
        if (cercle.isEmpty() && etats.value(m, Nouveau) == Nouveau)
            visiter(m);
    }
    QVERIFY2(modules.size() > 20, qPrintable(QString::number(modules.size())));
    QVERIFY2(cercle.isEmpty(), qPrintable(QStringLiteral("includes in a circle: ") + cercle.join(QStringLiteral(" -> "))));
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
