#pragma once

#include <QString>

// The program's version as it is shown and reported.
namespace Version {

// "major.minor.0.revision": the third part is always 0.
QString texte(int majeure, int mineure, int revision);
// The running program's, from its metadata.
QString programme();

} // namespace Version
