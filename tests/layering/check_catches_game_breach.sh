#!/usr/bin/env bash
# Copies the sources into a scratch tree, makes the game's rules include a
# Frulet script (a folder of a higher rank), and expects check_includes.sh
# to name that line and fail.
set -u
root=${1:?repository root}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$root/engine" "$root/app" "$root/game" "$scratch/"
target="$scratch/game/world/RoomPlaces.cpp"
sed -i '1a #include "frulets/FruletScript.h"' "$target"

here=$(dirname "$0")
output=$("$here/check_includes.sh" "$scratch")
status=$?
if [ "$status" -ne 1 ]; then
    echo "expected the check to fail, it exited $status"
    exit 1
fi
if ! grep -q '^game/world/RoomPlaces.cpp:2: game folder world includes frulets/FruletScript.h from folder frulets$' <<<"$output"; then
    echo "the breach was not named:"
    echo "$output"
    exit 1
fi
echo "breach caught"
