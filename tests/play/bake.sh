#!/usr/bin/env bash
# bake.sh BUILD_FOLDER FOLDER "VARIANT..." FILE.patch...: the sample as those patches beside this file change it, one
# after another, baked into FOLDER/content for the variants named, classic and those that they extend, with the plays
# as the patches change them in FOLDER/tests/play. A play of "#! assets" runs on such a folder: CTest bakes each set of
# patches once for every play of it, and a play run by hand bakes its own.
set -euo pipefail
build=$(realpath "$1")
folder=$2
read -ra variants <<<"$3"
patches=("${@:4}")
here=$(cd "$(dirname "$0")" && pwd)
source=$here/../..

mkdir -p "$folder"
cd "$folder"
rm -rf assets content tests
mkdir tests
cp -rp "$source/assets" assets
cp -rp "$source/tests/play" tests/play
for patched in "${patches[@]}"; do
    # A file that the patch makes may stand in the sample already, as a chapter of it that took the same number.
    taken=$(awk '/^\+\+\+ b\//{file=substr($2, 3)} /^@@ -0,0 /{print file}' "$here/$patched" |
        while read -r file; do [[ ! -e $file ]] || echo "$file"; done)
    if [[ -n $taken ]] || ! patch -s -f -p1 --dry-run <"$here/$patched" >/dev/null; then
        echo "$here/$patched does not apply to the sample${taken:+, which has ${taken//$'\n'/, } already}." \
            "If the sample has taken the numbers of the patch's chapter (its scene, stage row or map), give the" \
            "patch the next free ones (docs/content.md)" >&2
        exit 1
    fi
    patch -s -p1 <"$here/$patched"
done
kept=(classic)
for variant in "${variants[@]}"; do
    kept+=("$variant" "$(sed -n 's/^ *"extends": *"\([a-z]*\)".*/\1/p' "assets/sample/variants/$variant.json")")
done
for file in assets/sample/variants/*.json; do
    [[ " ${kept[*]} " == *" $(basename "$file" .json) "* ]] || rm "$file"
done
# The build's own bake of the sample, linked file by file, leaves the bake to make only what the patches and the
# variants left out change: it replaces a file that it makes again rather than writing into it, so that the build's
# files keep their bytes. Where the two lie on different disks the bake makes every file.
[[ ! -d $build/content ]] || cp -al "$build/content" content 2>/dev/null || rm -rf content
"$build/qvbake" assets content
