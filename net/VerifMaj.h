#pragma once

namespace Fonctions {

// Whether the maker publishes a newer version than the one installed.
bool VerifMaj();

} // namespace Fonctions
