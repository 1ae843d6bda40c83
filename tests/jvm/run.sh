#!/usr/bin/env bash
# run.sh GAME_LIBRARY DRIVER_LIBRARY CONTENT: compiles the Java side and lets it run the game.
set -euo pipefail
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
javac -encoding UTF-8 -d "$folder" "$(dirname "$0")/QVGame.java"
cd "$folder"
RESOURCES=$3 java -Xcheck:jni com.vesko.qvgame.QVGame "$1" "$2"
