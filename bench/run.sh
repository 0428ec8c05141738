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

echo "== The engine of every format against bare loops of the same shapes"
"$tests/bench_moteur" | tee "$scratch/moteur.txt"

echo "== Lifetimes of a habit against a bare loop of the same shape"
"$tests/bench_vies" "$bin/Formats/euromillions.json" | tee "$scratch/vies.txt"

echo "== The comparison against the lifetime runs of its habits"
"$tests/bench_comparaison" "$bin/Formats/euromillions.json" | tee "$scratch/comparaison.txt"

echo "== The back-test of real draws against a bare loop of the same shape"
"$tests/bench_retro" "$bin/Formats/lotto-6aus49.json" "$bin/Historiques/lotto-6aus49.csv" | tee "$scratch/retro.txt"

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
libre() {  # a free port of 127.0.0.1
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
attendre_port() {  # port
    for _ in $(seq 50); do python3 -c "import socket; socket.create_connection(('127.0.0.1', $1))" 2>/dev/null && return; sleep 0.1; done
}
port_muet=$(libre)
python3 bench/serveurs.py muet "$port_muet" &
port_goutte=$(libre)
python3 bench/serveurs.py goutte "$port_goutte" &
mkdir -p "$scratch/www"
head -c $((64 << 20)) /dev/urandom > "$scratch/www/gros.bin"
port_gros=$(libre)
python3 -m http.server "$port_gros" --bind 127.0.0.1 --directory "$scratch/www" >/dev/null 2>&1 &
for p in "$port_muet" "$port_goutte" "$port_gros"; do attendre_port "$p"; done

off=$(programme off "http://127.0.0.1:9/ver.txt")
refuse=$(programme refuse "http://127.0.0.1:9/ver.txt")
muet=$(programme muet "http://127.0.0.1:$port_muet/ver.txt")
reglages "$scratch/xdg-off" False
reglages "$scratch/xdg-on" True

echo "== Start-up (hyperfine)"
hyperfine -N --warmup 5 --runs 40 --export-json "$scratch/demarrage.json" \
    -n baseline "$off/bench_fenetre_main" \
    -n empty "$off/bench_fenetre_vide" \
    -n update-off "env XDG_CONFIG_HOME=$scratch/xdg-off $off/bench_demarrage" \
    -n update-refused "env XDG_CONFIG_HOME=$scratch/xdg-on $refuse/bench_demarrage" \
    -n update-silent "env XDG_CONFIG_HOME=$scratch/xdg-on $muet/bench_demarrage" >/dev/null

echo "== Peak memory (/usr/bin/time)"
pic() {  # command...: median peak resident set in KiB over 15 runs
    for _ in $(seq 15); do /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; done | sort -n | sed -n 8p
}
memoire_base=$(pic "$off/bench_fenetre_main")
memoire_vide=$(pic "$off/bench_fenetre_vide")
memoire_off=$(pic env XDG_CONFIG_HOME="$scratch/xdg-off" "$off/bench_demarrage")
memoire_refuse=$(pic env XDG_CONFIG_HOME="$scratch/xdg-on" "$refuse/bench_demarrage")
memoire_muet=$(pic env XDG_CONFIG_HOME="$scratch/xdg-on" "$muet/bench_demarrage")

echo "== Longest gap between handled events during a download"
ecart() {  # url: the largest of 3 runs' longest gaps, in ms
    for _ in 1 2 3; do "$tests/bench_ecart" "$1" "$scratch/ecart.bin" | awk '$1 == "ok" { print $2 }'; done | sort -g | tail -n 1
}
ecart_goutte=$(ecart "http://127.0.0.1:$port_goutte/ver.txt")
ecart_gros=$(ecart "http://127.0.0.1:$port_gros/gros.bin")
cmp "$scratch/www/gros.bin" "$scratch/ecart.bin"

python3 - "$scratch" "$memoire_base" "$memoire_off" "$memoire_refuse" "$memoire_muet" "$memoire_vide" \
    "$ecart_goutte" "$ecart_gros" <<'PY'
import json, sys
scratch = sys.argv[1]
mb, moff, mref, mmuet, mvide = map(int, sys.argv[2:7])
egoutte, egros = map(float, sys.argv[7:9])
sim = dict(l.split() for l in open(f"{scratch}/simulation.txt") if l.strip())
d = {r["command"]: r for r in json.load(open(f"{scratch}/demarrage.json"))["results"]}
base = d["baseline"]["median"]
print()
print("| Figure | Measured | Baseline | Ratio | Goal |")
print("|---|---|---|---|---|")
def ligne(nom, mesure, reference, unite, objectif, ok):
    print(f"| {nom} | {mesure:.1f} {unite} | {reference:.1f} {unite} | {mesure / reference:.2f} | {objectif} {'met' if ok else 'MISSED'} |")
for nom, cle in (("Start-up, update check off", "update-off"),
                 ("Start-up, update server refused", "update-refused"),
                 ("Start-up, update server silent", "update-silent")):
    m = d[cle]["median"]
    ligne(nom, m * 1000, base * 1000, "ms", "<= 1.15", m / base <= 1.15)
for nom, m in (("Peak memory, update check off", moff), ("Peak memory, update server refused", mref),
               ("Peak memory, update server silent", mmuet)):
    ligne(nom, m / 1024, mb / 1024, "MiB", "<= 1.1", m / mb <= 1.1)
# For context: the same figures against one empty window.
vide = d["empty"]["median"]
ligne("Start-up, update check off, vs an empty window", d["update-off"]["median"] * 1000, vide * 1000, "ms", "(context)", True)
ligne("Peak memory, update check off, vs an empty window", moff / 1024, mvide / 1024, "MiB", "(context)", True)
for nom, e in (("Longest event gap, dripping server", egoutte), ("Longest event gap, 64 MiB on loopback", egros)):
    print(f"| {nom} | {e:.1f} ms | | | < 50 ms {'met' if e < 50 else 'MISSED'} |")
# The simulation on every core against the reference loop on one, times the cores.
cible = float(sim["reference_single"]) * int(sim["cores"])
ligne("Simulation, draws per second (vs reference x cores)", float(sim["engine_all"]) / 1e6, cible / 1e6, "M/s",
      ">= 0.8", float(sim["engine_all"]) / cible >= 0.8)
ligne("(context) simulation vs the reference run on every core at once", float(sim["engine_all"]) / 1e6,
      float(sim["reference_all"]) / 1e6, "M/s", "", True)
print(f"| Simulation, 85,900,584 draws | {float(sim['wait_for_seven_s']):.2f} s | | | |")
gap = float(sim["longest_event_gap_ms"])
print(f"| Simulation, longest gap between two handled events | {gap:.1f} ms | | | < 50 ms {'met' if gap < 50 else 'MISSED'} |")
# The engine of every format on every core against its shape's bare loop on
# one, times the cores; the game's own seven of 49 against the simulation's.
mot = {k: float(v) for k, v in (l.split() for l in open(f"{scratch}/moteur.txt") if l.strip())}
for nom, cle in (("one drum with a bonus, 6 of 59 + 1", "bonus"), ("two drums, 5 of 50 + 2 of 12", "two_drums"),
                 ("6 of 90 + 1", "ninety")):
    cible = mot[f"{cle}_reference_single"] * mot["cores"]
    ligne(f"Engine, {nom} (vs reference x cores)", mot[f"{cle}_engine_all"] / 1e6, cible / 1e6, "M/s",
          ">= 0.8", mot[f"{cle}_engine_all"] / cible >= 0.8)
    ligne(f"(context) engine, {nom}, vs the reference on every core at once", mot[f"{cle}_engine_all"] / 1e6,
          mot[f"{cle}_reference_all"] / 1e6, "M/s", "", True)
ligne("Engine, seven of 49 (vs the simulation's, every core)", mot["classic_engine_all"] / 1e6,
      mot["classic_simulation_all"] / 1e6, "M/s", ">= 0.95",
      mot["classic_engine_all"] / mot["classic_simulation_all"] >= 0.95)
# Lifetimes on every core against the bare loop of their shape on every core;
# for context, against that loop on one core times the cores.
vie = {k: float(v) for k, v in (l.split() for l in open(f"{scratch}/vies.txt") if l.strip())}
ligne("Lifetimes, 2 EuroMillions lines x 5,200 draws (vs reference, every core)", vie["lifetimes_engine_all"] / 1e6,
      vie["lifetimes_reference_all"] / 1e6, "M/s", ">= 0.8", vie["lifetimes_engine_all"] / vie["lifetimes_reference_all"] >= 0.8)
ligne("(context) lifetimes vs the reference on one core x cores", vie["lifetimes_engine_all"] / 1e6,
      vie["lifetimes_reference_single"] * vie["cores"] / 1e6, "M/s", "", True)
# The lifetime view: the longest gap between two handled events over the run
# and the results shown, and Cancel to the end of the run (the worst of 5).
for nom, cle in (("Lifetime view, 10,000 x 5,200 draws, longest gap between two handled events", "view_longest_event_gap_ms"),
                 ("Lifetime view, 1,000,000 x 104 draws, longest gap between two handled events", "view_million_longest_event_gap_ms")):
    print(f"| {nom} | {vie[cle]:.1f} ms | | | < 50 ms {'met' if vie[cle] < 50 else 'MISSED'} |")
annul = vie["view_cancel_ms"]
print(f"| Lifetime view, Cancel to the end of the run (worst of 5) | {annul:.1f} ms | | | < 100 ms {'met' if annul < 100 else 'MISSED'} |")
PY
