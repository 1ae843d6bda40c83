# Sourced by the window's scripts: the programs that a script started in the background, signalled only while they
# still run, since the id of one that has ended may be another's by now, as another test's game.

# running PID: whether the script's program of that id still runs.
running() {
    local ids
    ids=$(jobs -pr)
    [[ -n $1 ]] && grep -qx "$1" <<<"$ids"
}

# end_running SIGNAL PID: sends the signal to the script's program of that id, if it still runs.
end_running() {
    ! running "$2" || kill "$1" "$2" 2>/dev/null || true
}
