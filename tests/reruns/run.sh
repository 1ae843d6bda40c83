#!/usr/bin/env bash
# run.sh SOURCE_FOLDER: ./test names every test that passed only on a rerun, whatever the shape of its name. Tests of
# each shape that CTest gives this suite's names fail once and pass on the rerun, beside one that passes and one that
# always fails, and the names that cmake/reruns.awk finds in CTest's own output are those of the first kind.
set -euo pipefail
source=$(realpath "$1")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

flaky=(
    'Suite.Name'
    'Shapes/Frame.ATapHitsWhatIsDrawnUnderIt/(1920, 1080)'
    'Editions/WindowIcon.IsThePictureThatTheEditionShips/"classic"'
    'Sample/SampleMistake.IsToldAtItsPlaceWithWhatItLacks/AStoryThatIsMissing  # GetParam() = AStoryThatIsMissing'
    'Typed.Flaky<int>'
    'ui.one_game_to_a_process'
    'play.campaign-modern-tall'
)
{
    number=0
    for name in "${flaky[@]}"; do
        number=$((number + 1))
        echo "add_test([=[$name]=] sh -c \"test -e $folder/ran.$number || { : >$folder/ran.$number; exit 1; }\")"
    done
    echo "add_test([=[Steady.Passes/(1, 2)  # GetParam() = (1, 2)]=] true)"
    echo "add_test([=[Always.Fails]=] false)"
} >CTestTestfile.cmake

ctest -j4 --repeat until-pass:2 >log.txt 2>&1 || true
found=$(awk -f "$source/cmake/reruns.awk" log.txt | sort)
wanted=$(printf '%s\n' "${flaky[@]}" | sort)
if [[ $found != "$wanted" ]]; then
    echo "The tests that passed on a rerun are:" >&2
    echo "$wanted" >&2
    echo "but the log gave:" >&2
    echo "$found" >&2
    echo "--- CTest's output:" >&2
    cat log.txt >&2
    exit 1
fi
echo "All ${#flaky[@]} tests that passed on a rerun are named"
