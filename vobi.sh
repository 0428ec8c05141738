#!/usr/bin/env bash
# Sets up a Debian 12 machine for Vobi, builds it, then runs the game or the tests.
#   ./vobi.sh run    install what is missing, build, start the game
#   ./vobi.sh test   install what is missing, build, run every test
#   ./vobi.sh bench  install what is missing, build optimised, run the benchmarks
#   ./vobi.sh windows  install what is missing, build Qt for Windows once
#                    (cached), cross-build, package and test under Wine
set -euo pipefail
cd "$(dirname "$0")"

paquets=(cmake ninja-build g++ qt6-base-dev libgl-dev ccache clang libclang-rt-14-dev)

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
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1"
}

# Each fuzz target runs for a bounded time from its seed corpus; a crash,
# leak, hang or undefined behaviour fails the run.
fuzzer() {
    local travail
    travail=$(mktemp -d)
    for cible in build-fuzz/tests/fuzz/fuzz_*; do
        [ -f "$cible" ] && [ -x "$cible" ] || continue  # not the build's folders
        local nom=${cible##*/fuzz_}
        mkdir -p "$travail/$nom"
        echo "Fuzzing $nom for ${VOBI_FUZZ_SECONDES:-20} s"
        local code=0
        "$cible" -max_total_time="${VOBI_FUZZ_SECONDES:-20}" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
            -print_final_stats=1 -artifact_prefix="$travail/" "$travail/$nom" "tests/fuzz/corpus/$nom" \
            >"$travail/$nom.log" 2>&1 || code=$?
        grep -E "^(stat::number_of_executed_units|#[0-9]+ +DONE)" "$travail/$nom.log" || true
        if [ "$code" -ne 0 ]; then
            tail -n 60 "$travail/$nom.log" >&2
            echo "fuzz target $nom failed (exit $code); artifacts in $travail" >&2
            return 1
        fi
    done
    rm -rf "$travail"
}

# The Windows build: Qt's base module for Windows (built once, then taken
# from ~/.cache/vobi), the program cross-built with MinGW-w64, its zip and
# installer, then its tests and the game played under Wine in Xvfb.
paquets_windows=(g++-mingw-w64-x86-64-posix wine wine64 nsis dpkg-dev python3 xvfb xauth xdotool openbox
    x11-utils xclip)

windows() {
    local debut=$SECONDS
    cmake/qt-windows.sh | tail -n 1
    echo "Qt for Windows ready after $((SECONDS - debut)) s"
    construire windows
    cmake --build --preset windows --target paquets_windows
    echo "Windows build and packages ready after $((SECONDS - debut)) s"
    # A throw-away Wine prefix of the tests' own, made afresh on each run.
    local prefixe="$PWD/build-windows/wine"
    rm -rf "$prefixe"
    timeout 600 xvfb-run -a env WINEPREFIX="$prefixe" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        sh -c 'wineboot -i && wineserver -w'
    xvfb-run -a ctest --preset windows
    echo "Windows stage done in $((SECONDS - debut)) s"
}

case "${1:-}" in
run)
    installer
    construire default
    exec build/bin/vobi
    ;;
test)
    # The end-to-end tests play the real program in a real X window.
    paquets+=(python3 xvfb xdotool openbox x11-utils xclip)
    export VOBI_E2E_OBLIGATOIRE=1
    installer
    construire default
    ctest --preset default -LE e2e
    ctest --preset default -L e2e
    construire asan
    ctest --preset asan
    construire fuzz
    fuzzer
    # Packaging: the validators, then the .deb built, unpacked and played under Xvfb.
    paquets+=(dpkg-dev xvfb xauth xdotool appstream desktop-file-utils)
    installer
    ctest --preset default -L paquet
    paquets+=("${paquets_windows[@]}")
    installer
    windows
    ;;
windows)
    paquets+=("${paquets_windows[@]}")
    export VOBI_E2E_OBLIGATOIRE=1
    installer
    windows
    ;;
bench)
    paquets+=(libbenchmark-dev hyperfine time python3)
    installer
    construire release
    bench/run.sh
    ;;
*)
    echo "usage: $0 run|test|bench|windows" >&2
    exit 2
    ;;
esac
