#pragma once

// The maker's addresses that the program opens.
namespace Adresses {
inline constexpr const char* SiteSociete = "http://www.vrel.fr/";
inline constexpr const char* SiteProduit = "http://vobi.vrel.fr/";
inline constexpr const char* Email = "vobi@vrel.fr";
inline constexpr const char* Don = "http://don.vrel.fr/";
}
