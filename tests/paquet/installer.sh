#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root, checks what it
# holds and needs, then plays one draw on the installed game under Xvfb,
# from the keyboard alone, started through its "vobi" command from a folder
# of its own, and ends it the way a desktop session does.
#   installer.sh <build folder>
set -euo pipefail
construction=$(cd "$1" && pwd)

for outil in cpack dpkg-deb dpkg-shlibdeps xvfb-run xauth xdotool appstreamcli desktop-file-validate; do
    command -v "$outil" >/dev/null || { echo "SKIP: $outil is not installed"; exit 77; }
done

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
echouer() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$construction/CPackConfig.cmake" -B "$travail/cpack" >"$travail/cpack.log" 2>&1 \
    || { cat "$travail/cpack.log" >&2; echouer "cpack"; }
paquet=$(echo "$travail"/cpack/vobi_*.deb)
[ -f "$paquet" ] || echouer "no package in $travail/cpack"

# The libraries it links, found by dpkg-shlibdeps, and the platform plugins
# that Qt loads at run time; nothing for building.
dependances=$(dpkg-deb -f "$paquet" Depends)
echo "Depends: $dependances"
noms=$(sed -E 's/ \([^)]*\)//g; s/, /\n/g' <<<"$dependances")
for attendu in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 qt6-qpa-plugins; do
    grep -qxF "$attendu" <<<"$noms" || echouer "$attendu missing from Depends"
done
! grep -Eq -- '-dev$|^libqt6test6$' <<<"$noms" || echouer "a build-only package in Depends"

# Nothing but the commands, the program folder and the desktop's files.
racine="$travail/racine"
dpkg-deb -x "$paquet" "$racine"
etrangers=$(cd "$racine" && find . ! -type d | grep -Ev '^\./usr/(bin/vobi|bin/vobi-simulation|lib/vobi/.+|share/(applications|metainfo|icons/hicolor)/.+)$' || true)
[ -z "$etrangers" ] || echouer "unexpected files: $etrangers"
for commande in vobi vobi-simulation; do
    [ "$(readlink "$racine/usr/bin/$commande")" = "../lib/vobi/$commande" ] \
        || echouer "usr/bin/$commande is not a relative link to the program"
done
for fichier in vobi vobi-simulation Langues/Francais.lng Langues/English.lng Update.cfg Version.txt Rapport.cfg \
    Historiques/README.md Historiques/euromillions.csv Historiques/lotto-6aus49.csv; do
    [ -f "$racine/usr/lib/vobi/$fichier" ] || echouer "usr/lib/vobi/$fichier missing"
done
formats=$(find "$racine/usr/lib/vobi/Formats" -name '*.json' | wc -l)
[ "$formats" -eq 15 ] || echouer "usr/lib/vobi/Formats holds $formats formats, not 15"
# The console program, through its command from another folder, finds the
# formats and the language files beside it.
liste=$(cd / && HOME="$travail" XDG_CONFIG_HOME="$travail/config" "$racine/usr/bin/vobi-simulation" --list --json --lang English) \
    || echouer "vobi-simulation --list failed"
python3 -c 'import json, sys; f = json.load(sys.stdin)["formats"]; sys.exit(len(f) != 15 or f[0]["id"] != "classic")' <<<"$liste" \
    || echouer "vobi-simulation --list does not list the 15 formats: $liste"
for taille in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256; do
    [ -f "$racine/usr/share/icons/hicolor/$taille/apps/com.vrel_interactives.Vobi.png" ] || echouer "no $taille icon"
done
[ -f "$racine/usr/share/icons/hicolor/scalable/apps/com.vrel_interactives.Vobi.svg" ] || echouer "no scalable icon"
desktop-file-validate "$racine"/usr/share/applications/*.desktop
appstreamcli validate-tree --no-net "$racine"

# English, the statistics window at start (its title is a language text, so
# it shows that the program found its folder), no update check, three draws.
reglages="$travail/config/Vrel Interactives/Vobi v2.ini"
mkdir -p "$(dirname "$reglages")" "$travail/ailleurs"
printf '%s\r\n' "[Vrel - Vobi v2.0 - Config]" "Langue=English" "StatsAtStart=True" "UpdateAtStart=False" \
    "[Vrel - Vobi v2.0 - Stats]" "TirageTotal=3" "TirageDe1=1" "TirageDe2=0" "TirageDe3=0" "TirageDe4=0" \
    "TirageDe5=0" "TirageDe6=0" "TirageDe7=0" >"$reglages"

cat >"$travail/jouer.sh" <<'JOUER'
set -euo pipefail
attendre() {  # the id of the window whose title is $1
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n1) && [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
    echo "FAIL: no window \"$1\"" >&2
    return 1
}
cd "$AILLEURS"
"$VOBI" &
pid=$!
trap 'kill -KILL $pid 2>/dev/null || true' ERR
attendre "Your draw statistics" >/dev/null
principale=$(attendre "Vrel Vobi")
xdotool windowfocus --sync "$principale"
for numero in 1 2 3 4 5 6 7; do
    xdotool type "$numero"
    xdotool key Tab
done
xdotool key space
attendre "Draw result" >/dev/null
xdotool key Return
for _ in $(seq 50); do
    xdotool search --name "^Draw result\$" >/dev/null 2>&1 || break
    sleep 0.1
done
kill -TERM "$pid"
wait "$pid"
JOUER
AILLEURS="$travail/ailleurs" VOBI="$racine/usr/bin/vobi" XDG_CONFIG_HOME="$travail/config" QT_QPA_PLATFORM=xcb \
    timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" bash "$travail/jouer.sh" || echouer "the game did not end cleanly"

# Written whole by the shut-down, with the draw counted.
ecrit=$(tr -d '\r' <"$reglages")
grep -qx "TirageTotal=4" <<<"$ecrit" || { echo "$ecrit" >&2; echouer "the draw was not counted"; }
grep -q "^# Vobi v2" <<<"$ecrit" || { echo "$ecrit" >&2; echouer "the settings file was not written by the shut-down"; }
echo "package $(basename "$paquet") installed, played and ended"
