#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <limits>
#include <memory>

class Plateforme;
class QNetworkAccessManager;

struct DelaisTelechargement {
    // No byte received for this long, from the request on, fails the download.
    std::chrono::milliseconds silence { std::chrono::seconds(10) };
    // The whole network exchange, redirects included, must end within this.
    std::chrono::milliseconds total { std::chrono::seconds(60) };
};

// What every download of the program shares: one network access manager,
// made at the first download, and the platform whose events a download
// handles while it waits.
class Reseau {
public:
    // `observateur`, for tests, is called with the size of every chunk right
    // after it is written, before pending events are handled.
    explicit Reseau(Plateforme& plateforme, DelaisTelechargement delais = {},
        std::function<void(qsizetype)> observateur = {});
    ~Reseau();
    Reseau(const Reseau&) = delete;
    Reseau& operator=(const Reseau&) = delete;

    Plateforme& plateforme() const { return m_plateforme; }
    const DelaisTelechargement& delais() const { return m_delais; }
    const std::function<void(qsizetype)>& observateur() const { return m_observateur; }
    QNetworkAccessManager& gestionnaire();

private:
    Plateforme& m_plateforme;
    DelaisTelechargement m_delais;
    std::function<void(qsizetype)> m_observateur;
    std::unique_ptr<QNetworkAccessManager> m_gestionnaire;
};

namespace Fonctions {

// Fetches an HTTP URL into a file. True only when the whole body of a 2xx
// answer that gave its Content-Length was stored; otherwise false and no file
// remains at `chemin`, not even an older one. Synchronous for its caller,
// while window events keep being handled. Reports nothing; the one failure
// it raises is a destination that cannot be removed after a failed download.
// A body longer than `tailleMax` bytes fails: by its Content-Length before
// anything is written, or as soon as more arrives.
bool Telecharger(Reseau& reseau, const QString& url, const QString& chemin, qint64 tailleMax = std::numeric_limits<qint32>::max());

} // namespace Fonctions
