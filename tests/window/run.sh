#!/usr/bin/env bash
# run.sh BUILD_FOLDER: the game in a real window on a virtual X display, clicked by a real mouse.
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/jobs.sh"
folder=$build/window
rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"

# The server takes a display number that nobody else on this machine holds, and writes it once it listens: a number
# chosen here could be taken by another run between the choice and the start.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>display.txt >xvfb.log 2>&1 &
server=$!
game=
finish() {
    end_running -TERM "$game"
    end_running -TERM "$server"
    wait 2>/dev/null || true
}
trap finish EXIT
# Each wait lasts however long a loaded machine takes; one for what never comes is ended by the test's time-out.
until [[ -s display.txt ]] || ! kill -0 "$server" 2>/dev/null; do
    sleep 0.1
done
display=$(tr -dc 0-9 <display.txt)
if [[ -z $display ]]; then
    cat xvfb.log
    echo "the virtual display did not start" >&2
    exit 1
fi
export DISPLAY=:$display

export LSAN_OPTIONS=suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}
SDL_AUDIODRIVER=dummy "$build/qvgame" --seed 1 --data data --size 960x540 --play "$here/click.play" >log.txt 2>&1 &
game=$!

# The game prints where the button is once the title shows it.
until grep -q '^Button_sz at ' log.txt || ! kill -0 "$game" 2>/dev/null; do
    sleep 0.1
done
read -r x y < <(sed -n 's/^Button_sz at \([0-9]*\) \([0-9]*\)$/\1 \2/p' log.txt)
if [[ -z ${x:-} ]]; then
    cat log.txt
    echo "the title never showed its settings button" >&2
    exit 1
fi
window=$(xdotool search --sync --onlyvisible --name . | head -n 1)
# The window bears the game's name and icon, a 64 by 64 picture.
name=$(xdotool getwindowname "$window")
icon=$(xprop -id "$window" _NET_WM_ICON || true)
# Nor can the player make it smaller than its screens stay readable at.
hints=$(xprop -id "$window" WM_NORMAL_HINTS || true)
xdotool mousemove --window "$window" "$x" "$y" click 1

status=0
wait "$game" || status=$?
game=
cat log.txt
if [[ $name != "The Lantern March" ]]; then
    echo "the window is named \"$name\"" >&2
    exit 1
fi
if [[ $icon != *"Icon (64 x 64)"* ]]; then
    echo "the window has no icon: ${icon:0:80}" >&2
    exit 1
fi
if [[ $hints != *"minimum size: 800 by 450"* ]]; then
    echo "the window takes any size: $hints" >&2
    exit 1
fi
# With a real window come a real audio device and the title's music: none of them may complain.
if ((status == 0)) && grep -E '^\[(warning|error)\]' log.txt; then
    echo "the log is not clean" >&2
    exit 1
fi
exit "$status"
