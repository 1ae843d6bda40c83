#!/usr/bin/env bash
# run.sh BUILD_FOLDER FILE.play [BAKED_FOLDER]: one run in a fresh folder below BUILD_FOLDER/play, headless unless the
# file says "#! window".
set -euo pipefail
build=$(realpath "$1")
play=$(realpath "$2")
folder=$build/play/$(basename "$play" .play)
earlier=$(sed -n 's/^#! after //p' "$play")
read -ra options <<<"$(sed -n 's/^#! --/--/p' "$play" | tr '\n' ' ')"
if grep -qx '#! window' "$play"; then
    # A real window and its GL context, drawn off the screen.
    export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
else
    options+=(--headless)
fi

rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"
[[ -z $earlier ]] || cp -r "../$earlier/data" data

# "#! assets FILE.patch..." plays the sample as those patches change it, one after another: its classic variant is
# baked, with the one that the play names and the one that it extends. A patch may change the plays too, such as the
# stretch of the story's road where a new chapter stands, so the run plays its copy of them. BAKED_FOLDER, where CTest
# names one, holds that bake, made once for every play of those patches (bake.sh), and is linked into the run's folder;
# else the run bakes its own there.
read -ra patches <<<"$(sed -n 's/^#! assets //p' "$play")"
if ((${#patches[@]})); then
    variant=classic
    for i in "${!options[@]}"; do
        if [[ ${options[i]-} == --variant ]]; then
            variant=${options[i + 1]}
            unset 'options[i]' 'options[i + 1]'
        fi
    done
    if [[ -n ${3:-} ]]; then
        ln -s "$3/content" content
        ln -s "$3/tests" tests
    else
        "$(dirname "$play")/bake.sh" "$build" "$folder" "$variant" "${patches[@]}"
        cd "$folder"
    fi
    options+=(--resources "$folder/content/$variant")
    play=$folder/tests/play/$(basename "$play")
fi
"$build/qvgame" --seed 1 --data data --verbose --play "$play" "${options[@]}" 2>&1 | tee log.txt
if grep -qx '#! clean' "$play" && grep -E '^\[(warning|error)\]' log.txt; then
    echo "$play: the log is not clean" >&2
    exit 1
fi
limit=$(sed -n 's/^#! memory \([0-9]*\)$/\1/p' "$play")
if [[ -n $limit ]]; then
    largest=$(sed -n 's/^\[info\] the largest resident memory was \([0-9]*\) KiB$/\1/p' log.txt)
    if [[ -z $largest || $largest -gt $((limit * 1024)) ]]; then
        echo "$play: the run held ${largest:-an unknown amount of} KiB, more than $limit MiB" >&2
        exit 1
    fi
fi

# The tokens and phone numbers that the local service handed out, and any sign, stay out of the log.
state=data/service/service.db
secrets=$([[ -f $state ]] && sqlcipher "$state" "SELECT token FROM accounts; SELECT key, data FROM members
    WHERE section IN ('visitors', 'phones')" | grep -oE '[0-9a-f]{32}|1[0-9]{10}' | sort -u || true)
if { [[ -n $secrets ]] && grep -F "$secrets" log.txt; } ||
    grep -iE '(validatecode|signature|sign)[^a-z0-9*]{1,4}[0-9a-f]{8}' log.txt; then
    echo "$play: the log shows a secret" >&2
    exit 1
fi

# The game packages that a passed run installed are of no use unless a later run starts from its folder.
if ! grep -qx "#! after $(basename "$folder")" "$(dirname "$play")"/*.play; then
    rm -rf data/games
fi
# Nor is a patched sample.
rm -rf assets content tests
