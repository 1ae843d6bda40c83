#!/usr/bin/env bash
# message.sh BUILD_FOLDER: the message window of a game whose local service cannot read its data, on a virtual X
# display of a wide screen and of a 4:3 one. It stays within the screen, and SIGTERM ends the game while it shows.
set -euo pipefail
build=$(realpath "$1")
source "$(cd "$(dirname "$0")" && pwd)/jobs.sh"
folder=$build/window-message
rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"

server=
game=
finish() {
    end_running -KILL "$game"
    end_running -TERM "$server"
    wait 2>/dev/null || true
}
trap finish EXIT

status=0
for screen in 1350x600 1024x768; do
    width=${screen%x*}
    height=${screen#*x}
    # The server takes a display number that nobody else holds, and writes it once it listens. It does not reset when
    # its last client leaves: a reset after one look at the screen, before the game's message window connects, hangs
    # up on the window, which then cannot be shown.
    Xvfb -displayfd 3 -noreset -screen 0 "${screen}x24" -nolisten tcp 3>"display-$screen.txt" >"xvfb-$screen.log" 2>&1 &
    server=$!
    # Each wait lasts however long a loaded machine takes; one for what never comes is ended by the test's time-out.
    until [[ -s display-$screen.txt ]] || ! kill -0 "$server" 2>/dev/null; do
        sleep 0.1
    done
    display=$(tr -dc 0-9 <"display-$screen.txt")
    if [[ -z $display ]]; then
        cat "xvfb-$screen.log"
        echo "$screen: the virtual display did not start" >&2
        exit 1
    fi
    export DISPLAY=:$display

    # A folder where the service's database should be: the service cannot read its data.
    data=$folder/data-$screen
    mkdir -p "$data/service/service.db/in the way of a rather long path that no line of the window can hold"
    SDL_AUDIODRIVER=dummy "$build/qvgame" --data "$data" >"log-$screen.txt" 2>&1 &
    game=$!
    # The system's message window: the only window of the display, named after the game's program.
    geometry=
    while :; do
        geometry=$(xwininfo -root -tree 2>/dev/null | sed -n 's/^ *0x[0-9a-f]* "qvgame": ([^)]*) *\([0-9]*x[0-9]*+-*[0-9]*+-*[0-9]*\).*/\1/p' | head -n 1)
        [[ -n $geometry ]] && break
        kill -0 "$game" 2>/dev/null || break
        sleep 0.1
    done
    if [[ -z $geometry ]]; then
        cat "log-$screen.txt"
        echo "$screen: no message window showed" >&2
        exit 1
    fi
    # A game whose message window failed goes on to open its own, of the same name.
    if grep -q "the message cannot be shown in a window" "log-$screen.txt"; then
        cat "log-$screen.txt"
        echo "$screen: the message window could not be shown" >&2
        exit 1
    fi
    read -r WIDTH HEIGHT X Y < <(echo "$geometry" | sed 's/[x+]/ /g')
    echo "$screen: the message window is $WIDTH by $HEIGHT at $X, $Y"
    if ((X < 0 || Y < 0 || X + WIDTH > width || Y + HEIGHT > height)); then
        echo "$screen: the message window runs off the screen" >&2
        status=1
    fi

    # SIGTERM ends the game while its message window shows.
    if ! running "$game"; then
        cat "log-$screen.txt"
        echo "$screen: the game ended before SIGTERM, while its message window showed" >&2
        exit 1
    fi
    kill -TERM "$game"
    wait "$game" 2>/dev/null || true
    game=
    # Nor does the window stay behind the game, in whatever process the system draws it.
    while xwininfo -root -tree 2>/dev/null | grep -q '"qvgame"'; do
        sleep 0.1
    done
    end_running -TERM "$server"
    wait "$server" 2>/dev/null || true
    server=
done
exit "$status"
