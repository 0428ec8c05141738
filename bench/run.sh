#!/usr/bin/env bash
# Runs every benchmark on the release build and prints the table of figures.
# Called by ../vobi.sh bench. Each figure is a ratio against a baseline
# measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build-release/bin
tests=build-release/bench
scratch=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen

echo "== Draw and texts"
"$tests/bench_jeu" --benchmark_min_time=0.5 "$bin"

echo "== Simulation against the reference loop"
"$tests/bench_simulation" | tee "$scratch/simulation.txt"

# A program folder and a settings file of the benchmark's own, for each
# start-up case: update check off, on against a refused port, on against a
# name that does not resolve.
programme() {  # name, update URL
    local dossier="$scratch/$1"
    cp -r "$bin" "$dossier"
    printf 'Url=%s\r\nVers=Version.txt\r\n' "$2" > "$dossier/Update.cfg"
    echo "$dossier"
}
reglages() {  # folder, UpdateAtStart value
    mkdir -p "$1/Vrel Interactives"
    printf '# Vobi v2. Configuration & Stat File\r\n#\r\n#\r\n#\r\n# please do not edit.\r\n\r\n[Vrel - Vobi v2.0 - Config]\r\n\r\nLangue=Francais\r\nStatsAtStart=False\r\nUpdateAtStart=%s\r\n\r\n[Vrel - Vobi v2.0 - Stats]\r\nTirageTotal=100\r\nTirageDe1=40\r\nTirageDe2=20\r\nTirageDe3=5\r\nTirageDe4=1\r\nTirageDe5=0\r\nTirageDe6=0\r\nTirageDe7=0\r\n' "$2" \
        > "$1/Vrel Interactives/Vobi v2.ini"
}
off=$(programme off "http://127.0.0.1:9/ver.txt")
refuse=$(programme refuse "http://127.0.0.1:9/ver.txt")
introuvable=$(programme introuvable "http://vobi-update.invalid/ver.txt")
reglages "$scratch/xdg-off" False
reglages "$scratch/xdg-on" True

echo "== Start-up (hyperfine)"
hyperfine -N --warmup 5 --runs 40 --export-json "$scratch/demarrage.json" \
    -n baseline "$off/bench_fenetre_vide" \
    -n text-baseline "$off/bench_fenetre_texte" \
    -n update-off "env XDG_CONFIG_HOME=$scratch/xdg-off $off/bench_demarrage" \
    -n update-refused "env XDG_CONFIG_HOME=$scratch/xdg-on $refuse/bench_demarrage" \
    -n update-unresolvable "env XDG_CONFIG_HOME=$scratch/xdg-on $introuvable/bench_demarrage" >/dev/null

echo "== Peak memory (/usr/bin/time)"
pic() {  # command...: median peak resident set in KiB over 15 runs
    for _ in $(seq 15); do /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; done | sort -n | sed -n 8p
}
memoire_base=$(pic "$off/bench_fenetre_vide")
memoire_texte=$(pic "$off/bench_fenetre_texte")
memoire_off=$(pic env XDG_CONFIG_HOME="$scratch/xdg-off" "$off/bench_demarrage")
memoire_refuse=$(pic env XDG_CONFIG_HOME="$scratch/xdg-on" "$refuse/bench_demarrage")

echo "== Download of 64 MiB on loopback"
mkdir -p "$scratch/www"
head -c $((64 << 20)) /dev/urandom > "$scratch/www/gros.bin"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$scratch/www" >/dev/null 2>&1 &
for _ in $(seq 50); do curl -sf -o /dev/null "http://127.0.0.1:$port/" && break; sleep 0.1; done
url="http://127.0.0.1:$port/gros.bin"
hyperfine -N --warmup 1 --runs 5 --export-json "$scratch/telechargement.json" \
    -n curl "curl -s -o $scratch/curl.bin $url" \
    -n Telecharger "$tests/bench_telecharger $url $scratch/vobi.bin" >/dev/null
cmp "$scratch/www/gros.bin" "$scratch/vobi.bin"

python3 - "$scratch" "$memoire_base" "$memoire_off" "$memoire_refuse" "$memoire_texte" <<'PY'
import json, sys
scratch, mb, moff, mref, mtexte = sys.argv[1], *map(int, sys.argv[2:])
sim = dict(l.split() for l in open(f"{scratch}/simulation.txt") if l.strip())
d = {r["command"]: r for r in json.load(open(f"{scratch}/demarrage.json"))["results"]}
t = {r["command"]: r for r in json.load(open(f"{scratch}/telechargement.json"))["results"]}
base = d["baseline"]["median"]
print()
print("| Figure | Measured | Baseline | Ratio | Goal |")
print("|---|---|---|---|---|")
def ligne(nom, mesure, reference, unite, objectif, ok):
    print(f"| {nom} | {mesure:.1f} {unite} | {reference:.1f} {unite} | {mesure / reference:.2f} | {objectif} {'met' if ok else 'MISSED'} |")
for nom, cle, objectif in (("Start-up, update check off", "update-off", 1.15),
                           ("Start-up, update server refused", "update-refused", 1.3),
                           ("Start-up, update server unresolvable", "update-unresolvable", 1.3)):
    m = d[cle]["median"]
    ligne(nom, m * 1000, base * 1000, "ms", f"<= {objectif}", m / base <= objectif)
for nom, m in (("Peak memory, update check off", moff), ("Peak memory, update server refused", mref)):
    ligne(nom, m / 1024, mb / 1024, "MiB", "<= 1.1", m / mb <= 1.1)
# For context: the same figures against a window that shows one line of text.
texte = d["text-baseline"]["median"]
ligne("Start-up, update check off, vs a window with text", d["update-off"]["median"] * 1000, texte * 1000, "ms", "(context)", True)
ligne("Peak memory, update check off, vs a window with text", moff / 1024, mtexte / 1024, "MiB", "(context)", True)
debit = lambda r: 64 / r["median"]
ligne("Download throughput (vs curl)", debit(t["Telecharger"]), debit(t["curl"]), "MiB/s", ">= 0.5",
      debit(t["Telecharger"]) / debit(t["curl"]) >= 0.5)
# The simulation on every core against the reference loop on one, times the cores.
cible = float(sim["reference_single"]) * int(sim["cores"])
ligne("Simulation, draws per second (vs reference x cores)", float(sim["engine_all"]) / 1e6, cible / 1e6, "M/s",
      ">= 0.8", float(sim["engine_all"]) / cible >= 0.8)
ligne("(context) simulation vs the reference run on every core at once", float(sim["engine_all"]) / 1e6,
      float(sim["reference_all"]) / 1e6, "M/s", "", True)
print(f"| Simulation, 85,900,584 draws | {float(sim['wait_for_seven_s']):.2f} s | | | |")
gap = float(sim["longest_event_gap_ms"])
print(f"| Simulation, longest gap between two handled events | {gap:.1f} ms | | | < 50 ms {'met' if gap < 50 else 'MISSED'} |")
PY
