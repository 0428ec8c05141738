#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine: in the prefix that
# WINEPREFIX names (the Windows stage makes a throw-away one), with Qt's
# libraries on the search path, Wine's own messages silenced and a bounded
# run time. CTest's emulator for the cross-built tests.
set -euo pipefail

: "${WINEPREFIX:?set WINEPREFIX to a throw-away Wine prefix}"
export WINEPREFIX
qt=${VOBI_QT_WINDOWS:-$HOME/.cache/vobi/qt-windows}
qt=$(readlink -f "$qt")
export WINEPATH="Z:${qt//\//\\}\\bin"
export WINEDEBUG=${WINEDEBUG:--all}
# No prompt for Wine's .NET and HTML engines, which nothing here uses.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# The tests may empty the application-data folder of this prefix.
export VOBI_DONNEES_JETABLES=1

exec timeout --kill-after=10 "${VOBI_WINE_DELAI:-900}" wine "$@"
