#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo pass their validators.
#   valider.sh <folder of the .desktop> <folder of the .metainfo.xml>
set -euo pipefail
for outil in desktop-file-validate appstreamcli; do
    command -v "$outil" >/dev/null || { echo "SKIP: $outil is not installed"; exit 77; }
done
shopt -s nullglob
entrees=("$1"/*.desktop)
metainfos=("$2"/*.metainfo.xml)
[ ${#entrees[@]} -eq 1 ] && [ ${#metainfos[@]} -eq 1 ] || { echo "expected one entry and one metainfo file" >&2; exit 1; }
desktop-file-validate "${entrees[0]}"
appstreamcli validate --no-net "${metainfos[0]}"
