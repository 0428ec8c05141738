# The Debian package: `cpack` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vobi)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${VOBI_SOCIETE}")
set(CPACK_PACKAGE_CONTACT "${VOBI_SOCIETE} <${VOBI_COURRIEL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lottery simulator that shows how slim the chances of winning are")
set(CPACK_PACKAGE_DESCRIPTION [[
Type seven different numbers from 1 to 49 and ask for a draw: Vobi draws
seven numbers and tells you how many of yours came out. It keeps the
statistics of every draw you have made, next to the share each result
should have in theory. In French and English; plays from the keyboard alone.
The vobi-simulation command gives the exact odds, expected value and return
rate of real lotteries (EuroMillions, Powerball and a dozen more, or a format
of your own) and plays years of draws in seconds, as text or JSON.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
# The linked libraries come from dpkg-shlibdeps; Qt loads its platform
# plugins at run time, so nothing links them; xdg-open opens the links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
