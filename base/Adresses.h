#pragma once

// The maker's addresses that the program opens.
namespace Adresses {
inline constexpr const char* SiteSociete = "https://www.vrel.fr/";
inline constexpr const char* SiteProduit = "https://vobi.vrel.fr/";
inline constexpr const char* Email = "vobi@vrel.fr";
inline constexpr const char* Don = "https://don.vrel.fr/";
}
