#!/bin/sh
# Copies the game's handwriting font (Breip, SIL Open Font License 1.0, from
# Debian's fonts-breip) under the name the engine loads, with its licence.
set -eu
ROOT=${1:-$(cd "$(dirname "$0")/.." && pwd)}
SRC=/usr/share/fonts/truetype/breip/breipfont.ttf
DOC=/usr/share/doc/fonts-breip/copyright
OUT="$ROOT/Resources/Fonts/Game/MireHand"

[ -f "$SRC" ] || { echo "missing $SRC: run tools/setup_tools.sh" >&2; exit 1; }
mkdir -p "$OUT"
cp "$SRC" "$OUT/MireHand.ttf"
{
    echo "MireHand.ttf is the font \"Breip\" (file breipfont.ttf of Debian's fonts-breip),"
    echo "renamed only; the font data is unchanged. Its licence follows."
    echo
    cat "$DOC"
} > "$OUT/LICENSE.txt"
echo "font: $OUT/MireHand.ttf"
