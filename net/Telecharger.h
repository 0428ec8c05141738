#pragma once

#include <QString>

namespace Fonctions {

// Fetches an HTTP URL into a file. True only when the whole body of a 2xx
// answer was stored; otherwise false and no file remains at `chemin`.
// Synchronous for its caller, while window events keep being handled.
bool Telecharger(const QString& url, const QString& chemin);

} // namespace Fonctions
