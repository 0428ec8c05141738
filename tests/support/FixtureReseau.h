#pragma once

#include "net/Telecharger.h"
#include "tests/support/FixtureFichiers.h"
#include "tests/support/PlateformeTest.h"

#include <chrono>
#include <functional>

// FixtureFichiers with what a download needs: a scripted platform, whose
// events the transfers handle, and a network with short time-outs.
class FixtureReseau : public FixtureFichiers {
public:
    // The network's time-outs in tests: a silent server fails in a moment.
    static constexpr DelaisTelechargement DelaisCourts { std::chrono::milliseconds(400), std::chrono::seconds(3) };

    // `autre` replaces the fixture's own scripted platform.
    explicit FixtureReseau(DelaisTelechargement delais = DelaisCourts, Plateforme* autre = nullptr)
        : reseau(autre ? *autre : plateforme, delais, [this](qsizetype n) {
            if (morceaux)
                morceaux(n);
        })
    {
    }

    PlateformeTest plateforme;
    // Called with the size of every chunk a download writes.
    std::function<void(qsizetype)> morceaux;
    Reseau reseau;
};
