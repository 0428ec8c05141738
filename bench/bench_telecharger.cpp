// A large body through the download, on loopback: prints the seconds taken.
#include "net/Telecharger.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

// Times one download from the URL in the first argument to the file in the second, after setting
// the download's two delays to 30 and 600 seconds. It prints ok or FAILED, the seconds and the
// destination's size, and exits 0 only on success, or 2 with a usage line when the argument count
// is wrong.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s URL DESTINATION\n", argv[0]);
        return 2;
    }
    Fonctions::DefinirDelaisTelechargement({ std::chrono::seconds(30), std::chrono::seconds(600) });
    QElapsedTimer chrono;
    chrono.start();
    const bool reussi = Fonctions::Telecharger(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    const double secondes = chrono.nsecsElapsed() / 1e9;
    std::printf("%s %.3f s %lld bytes\n", reussi ? "ok" : "FAILED", secondes, QFileInfo(QString::fromLocal8Bit(argv[2])).size());
    return reussi ? 0 : 1;
}
