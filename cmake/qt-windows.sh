#!/usr/bin/env bash
# Builds Qt's base module for 64-bit Windows with MinGW-w64, from the qt6-base
# source package that apt serves, with the host's Qt as the host tools.
# The result is cached under ~/.cache/vobi, keyed by the version and the
# options; a build is only taken once its completion mark is written.
# Prints the installed prefix on its last line.
set -euo pipefail

VERSION=6.4.2
PAQUET_SOURCE="qt6-base=${VERSION}+dfsg-10"
ICI=$(cd "$(dirname "$0")" && pwd)
CACHE=${VOBI_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vobi}

OPTIONS=(
    -release -shared
    -xplatform win32-g++
    -qt-host-path /usr
    -nomake examples -nomake tests
    -no-pkg-config -no-dbus -no-icu -no-opengl
    -schannel -no-openssl
    -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -qt-freetype -no-libjpeg
    -no-feature-sql -no-feature-printsupport -no-feature-concurrent -no-feature-xml
    -no-feature-direct2d1_1 -no-feature-tabletevent
)

cle=$( (echo "$VERSION ${OPTIONS[*]}"; cat "$ICI/mingw-w64.cmake") | sha256sum | cut -c1-12)
PREFIXE="$CACHE/qt-$VERSION-mingw64-$cle"
MARQUE="$PREFIXE/.complet"
LIEN="$CACHE/qt-windows"

if [ -f "$MARQUE" ]; then
    ln -sfn "$PREFIXE" "$LIEN"
    echo "$PREFIXE"
    exit 0
fi

debut=$(date +%s)
rm -rf "$PREFIXE"
mkdir -p "$CACHE"

# The source, fetched once and kept beside the builds.
SOURCES="$CACHE/src-qt6-base-$VERSION"
if [ ! -f "$SOURCES/.complet" ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    if ! apt-get source --dry-run qt6-base >/dev/null 2>&1; then
        # A deb-src entry beside each deb entry of the system's own lists.
        liste=/etc/apt/sources.list.d/debian.sources
        if [ -f "$liste" ]; then
            sed 's/^Types: deb$/Types: deb-src/' "$liste" | $sudo tee /etc/apt/sources.list.d/vobi-deb-src.sources >/dev/null
        else
            grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
                | $sudo tee /etc/apt/sources.list.d/vobi-deb-src.list >/dev/null
        fi
        $sudo apt-get update -qq
    fi
    rm -rf "$SOURCES"
    mkdir -p "$SOURCES.tmp"
    (cd "$SOURCES.tmp" && apt-get source -qq "$PAQUET_SOURCE" >/dev/null)
    dossier=$(find "$SOURCES.tmp" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
    [ -n "$dossier" ] || { echo "qt6-base source not unpacked" >&2; exit 1; }
    mv "$dossier" "$SOURCES"
    rm -rf "$SOURCES.tmp"
    touch "$SOURCES/.complet"
fi

# Qt remembers the toolchain file's path: keep it inside the prefix.
mkdir -p "$PREFIXE/vobi"
cp "$ICI/mingw-w64.cmake" "$PREFIXE/vobi/mingw-w64.cmake"

CONSTRUCTION="$CACHE/build-qt-$VERSION-mingw64-$cle"
rm -rf "$CONSTRUCTION"
mkdir -p "$CONSTRUCTION"
cd "$CONSTRUCTION"
"$SOURCES/configure" -prefix "$PREFIXE" "${OPTIONS[@]}" -- \
    -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PREFIXE/vobi/mingw-w64.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    >configure.log 2>&1 || { tail -n 80 configure.log >&2; exit 1; }
cmake --build . --parallel "$(nproc)" >build.log 2>&1 || { tail -n 80 build.log >&2; exit 1; }
cmake --install . >install.log 2>&1 || { tail -n 40 install.log >&2; exit 1; }

# The MinGW run-time DLLs that every program built with it needs.
for dll in libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll; do
    trouve=$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")
    [ -f "$trouve" ] || trouve=$(find /usr/lib/gcc/x86_64-w64-mingw32 /usr/x86_64-w64-mingw32 -name "$dll" -path '*posix*' 2>/dev/null | head -n 1)
    [ -f "$trouve" ] || trouve=$(find /usr/lib/gcc/x86_64-w64-mingw32 /usr/x86_64-w64-mingw32 -name "$dll" 2>/dev/null | head -n 1)
    [ -f "$trouve" ] || { echo "MinGW run-time $dll not found" >&2; exit 1; }
    cp "$trouve" "$PREFIXE/bin/"
done

cd "$CACHE"
rm -rf "$CONSTRUCTION"
echo "Qt $VERSION for Windows built in $(( $(date +%s) - debut )) s ($(du -sh "$PREFIXE" | cut -f1))" >&2
touch "$MARQUE"
ln -sfn "$PREFIXE" "$LIEN"
echo "$PREFIXE"
