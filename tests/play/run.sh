#!/usr/bin/env bash
# run.sh BUILD_FOLDER FILE.play: one headless run in a fresh folder below BUILD_FOLDER/play.
set -euo pipefail
build=$(realpath "$1")
play=$(realpath "$2")
folder=$build/play/$(basename "$play" .play)
earlier=$(sed -n 's/^#! after //p' "$play")
read -ra options <<<"$(sed -n 's/^#! --/--/p' "$play" | tr '\n' ' ')"

rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"
[[ -z $earlier ]] || cp -r "../$earlier/data" data
"$build/qvgame" --headless --seed 1 --data data --play "$play" "${options[@]}" 2>&1 | tee log.txt
if grep -qx '#! clean' "$play" && grep -E '^\[(warning|error)\]' log.txt; then
    echo "$play: the log is not clean" >&2
    exit 1
fi
