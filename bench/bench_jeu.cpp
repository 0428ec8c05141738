// The draw and the text lookups.
#include "bench/Banc.h"
#include "windows/Main.h"
#include "windows/Stat.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString dossierProgramme;

// A settings file of a few draws, as a player's, in the benchmark's own
// settings folder: each draw looks at it, and the close of each case writes it.
void ecrireReglages()
{
    const QString chemin = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Vrel Interactives/Vobi v2.ini");
    QDir().mkpath(QFileInfo(chemin).path());
    QFile fichier(chemin);
    if (fichier.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fichier.write("[Vrel - Vobi v2.0 - Config]\r\nLangue=Francais\r\nStatsAtStart=False\r\nUpdateAtStart=False\r\n\r\n"
                      "[Vrel - Vobi v2.0 - Stats]\r\nTirageTotal=10\r\nTirageDe1=4\r\nTirageDe2=0\r\nTirageDe3=0\r\n"
                      "TirageDe4=0\r\nTirageDe5=0\r\nTirageDe6=0\r\nTirageDe7=0\r\n");
}

void preparer(Main& fenetre)
{
    for (int i = 0; i < 7; ++i)
        fenetre.findChild<QLineEdit*>(QStringLiteral("Text1(%1)").arg(i))->setText(QString::number(i + 1));
}

// One draw with its checks, seven reseeded numbers, the match count and the
// statistics refresh; the argument is the number of draws already counted.
void Tirage(benchmark::State& etat, bool statOuverte)
{
    ecrireReglages();
    Banc banc(dossierProgramme);
    Main fenetre(banc.contexte);
    preparer(fenetre);
    if (statOuverte)
        fenetre.afficherStat();
    const auto deja = qint16(etat.range(0));
    for (auto _ : etat) {
        EnregistrementConfig config = banc.registre.Config;
        config.TirageTotal = deja;
        banc.registre.poser(config);
        fenetre.Command1_Click();
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TirageStatFermee(benchmark::State& etat) { Tirage(etat, false); }
void TirageStatOuverte(benchmark::State& etat) { Tirage(etat, true); }
BENCHMARK(TirageStatFermee)->Arg(0)->Arg(30000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TirageStatOuverte)->Arg(0)->Arg(30000)->Unit(benchmark::kMicrosecond);

void AppLangue(benchmark::State& etat)
{
    Banc banc(dossierProgramme);
    Main fenetre(banc.contexte);
    preparer(fenetre);
    for (auto _ : etat)
        fenetre.AppLangue();
}
BENCHMARK(AppLangue)->Unit(benchmark::kMicrosecond);

// One lookup of the last key of a language file of the given size.
void TexteLangue(benchmark::State& etat)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Taille.lng"));
    QByteArray contenu = "[Vrel - Vobi - Main]\r\n";
    for (int i = 0; contenu.size() < etat.range(0); ++i)
        contenu += "Cle" + QByteArray::number(i) + "=Un texte de longueur ordinaire pour une cle\r\n";
    contenu += "Derniere=fin\r\n";
    QFile f(chemin);
    f.open(QIODevice::WriteOnly);
    f.write(contenu);
    f.close();
    for (auto _ : etat)
        benchmark::DoNotOptimize(Fonctions::LireIni(chemin, QStringLiteral("Vrel - Vobi - Main"), QStringLiteral("Derniere")));
    etat.SetComplexityN(etat.range(0));
}
BENCHMARK(TexteLangue)->RangeMultiplier(4)->Range(4 << 10, 4 << 20)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char* argv[])
{
    // Never the player's own settings file.
    QTemporaryDir reglages;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(reglages.path()));
    QApplication application(argc, argv);
    if (argc > 1 && QDir(QString::fromLocal8Bit(argv[argc - 1])).exists()) {
        dossierProgramme = QString::fromLocal8Bit(argv[argc - 1]);
        --argc;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
