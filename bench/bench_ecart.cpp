// The longest gap between two handled events while a download runs: a
// precise 1 ms timer stands for the window's events. Prints the gap in
// milliseconds, the seconds taken and the bytes stored.
#include "bench/Banc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s URL DESTINATION\n", argv[0]);
        return 2;
    }
    Banc banc({}, { std::chrono::seconds(30), std::chrono::seconds(600) });
    QElapsedTimer depuis;
    qint64 ecartMax = 0;
    QTimer battement;
    battement.setTimerType(Qt::PreciseTimer);
    battement.setInterval(1);
    QObject::connect(&battement, &QTimer::timeout, [&] {
        ecartMax = qMax(ecartMax, depuis.nsecsElapsed());
        depuis.restart();
    });
    QElapsedTimer chrono;
    chrono.start();
    depuis.start();
    battement.start();
    const bool reussi = Fonctions::Telecharger(banc.reseau, QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    battement.stop();
    std::printf("%s %.2f ms %.3f s %lld bytes\n", reussi ? "ok" : "FAILED", ecartMax / 1e6, chrono.nsecsElapsed() / 1e9,
        QFileInfo(QString::fromLocal8Bit(argv[2])).size());
    return reussi ? 0 : 1;
}
