#!/bin/sh
# Regenerates every game asset under Resources/ from the generators in tools/.
# Deterministic: fixed seeds, fixed OGG stream serials.  Install the tools
# first with tools/setup_tools.sh.
set -eu
TOOLS=$(cd "$(dirname "$0")" && pwd)
ROOT=$(dirname "$TOOLS")
PY=/usr/bin/python3   # Debian's Python, which sees the python3-* packages

cd "$TOOLS"
sh "$TOOLS/gen_font.sh" "$ROOT"                 # pictures use the font: copy it first
$PY "$TOOLS/gen_textures.py" "$ROOT"            # interface pictures and the app icon
$PY "$TOOLS/gen_model_textures.py" "$ROOT"      # textures beside the models
$PY "$TOOLS/gen_sounds.py" "$ROOT"              # music, effects, engine test sounds

# Models after their textures (materials point at them). One thread: Blender
# sums normals in parallel, which changes the last bit between runs.
LOG=$(mktemp)
blender -b -t 1 -noaudio --factory-startup --python-exit-code 1 --python "$TOOLS/gen_models.py" -- "$ROOT" \
    >"$LOG" 2>&1 || { cat "$LOG"; rm -f "$LOG"; exit 1; }
grep '^models:' "$LOG"
rm -f "$LOG"
$PY "$TOOLS/check_models.py" "$ROOT"           # models as the game imports them
$PY "$TOOLS/model_hashes.py" "$ROOT"           # the shipped models' content hashes

echo "assets: done"
