#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <limits>

namespace Fonctions {

// Fetches an HTTP URL into a file. True only when the whole body of a 2xx
// answer that gave its Content-Length was stored; otherwise false and no file
// remains at `chemin`, not even an older one. Synchronous for its caller,
// while window events keep being handled. Reports nothing; the one failure
// it raises is a destination that cannot be removed after a failed download.
// A body longer than `tailleMax` bytes fails: by its Content-Length before
// anything is written, or as soon as more arrives.
bool Telecharger(const QString& url, const QString& chemin, qint64 tailleMax = std::numeric_limits<qint32>::max());

struct DelaisTelechargement {
    // No byte received for this long, from the request on, fails the download.
    std::chrono::milliseconds silence { std::chrono::seconds(10) };
    // The whole network exchange, redirects included, must end within this.
    std::chrono::milliseconds total { std::chrono::seconds(60) };
};

// Sets the time-outs of the downloads started from now on; returns the
// previous ones so that a test can put them back.
DelaisTelechargement DefinirDelaisTelechargement(const DelaisTelechargement& delais);

// Called with the size of every chunk right after it is written, before
// pending events are handled; an empty function removes it. For tests.
void ObserverMorceaux(std::function<void(qsizetype)> observateur);

} // namespace Fonctions
