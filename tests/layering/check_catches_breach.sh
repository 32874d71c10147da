#!/usr/bin/env bash
# Copies the engine into a scratch tree, makes a runtime component include an
# editor header, and expects check_includes.sh to name that line and fail.
set -u
root=${1:?repository root}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$root/engine" "$root/app" "$root/game" "$scratch/"
target="$scratch/engine/render/Camera.cpp"
sed -i '1a #include "editor/UndoHistory.h"' "$target"

output=$("$(dirname "$0")/check_includes.sh" "$scratch")
status=$?
if [ "$status" -ne 1 ]; then
    echo "expected the check to fail, it exited $status"
    exit 1
fi
if ! grep -q '^engine/render/Camera.cpp:2: layer render includes editor/UndoHistory.h from layer editor$' <<<"$output"; then
    echo "the breach was not named:"
    echo "$output"
    exit 1
fi
echo "breach caught"
