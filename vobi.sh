#!/usr/bin/env bash
# Sets up a Debian 12 machine for Vobi, builds it, then runs the game or the tests.
#   ./vobi.sh run    install what is missing, build, start the game
#   ./vobi.sh test   install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")"

paquets=(cmake ninja-build g++ qt6-base-dev libgl-dev ccache)

installer() {
    local manquants=()
    for p in "${paquets[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
    done
    [ ${#manquants[@]} -eq 0 ] && return
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${manquants[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${manquants[@]}"
}

construire() {
    cmake --preset default >/dev/null
    cmake --build --preset default
}

case "${1:-}" in
run)
    installer
    construire
    exec build/bin/vobi
    ;;
test)
    installer
    construire
    ctest --preset default
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
