#pragma once

#include <QString>

namespace Fonctions {

// Full path of the settings and statistics file.
QString CheminConfig();
// Reads Config from the settings file; raises a failure at the first value
// that does not convert, with the fields before it already loaded.
void ChargerConfig();
// Writes Config whole to the settings file; raises a failure when it cannot.
void SauverConfig();

} // namespace Fonctions
