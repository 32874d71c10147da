#!/usr/bin/env bash
# Checks the include rules of the source tree:
#  - a file under engine/ includes only its own folder or a lower layer,
#    app/ may include every engine layer, game/ sits above all of them;
#  - inside game/ the same holds between its folders, ranked from the rules
#    (world) up to the script registry; the demo scripts (demo) rank just
#    below the registry, so nothing but the registry includes them. Breaches not yet mended are listed in
#    game_breaches_left.txt: those are counted, any other fails, and so
#    does a listed one that is mended (the list only shrinks);
#  - each foreign library is included only where it is wrapped.
# Usage: check_includes.sh [ROOT]   (ROOT defaults to the repository root)
# Prints every breach and exits 1 when there is one.
set -u
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
known=${2:-$(cd "$(dirname "$0")" && pwd)/game_breaches_left.txt}
cd "$root" || exit 2
gamefiles=$(mktemp)
trap 'rm -f "$gamefiles"' EXIT
(cd game && find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||') >"$gamefiles"

find engine app game -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) | sort |
xargs grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' /dev/null |
awk -v gamefiles="$gamefiles" -v known="$known" '
BEGIN {
    # Layers from the bottom up; folders of one rank do not include each other.
    split("platform:0 core:1 scene:2 input:3 render:3 audio:3 nav:3 physics:4 ui:5 script:6 editor:7 app:8 game:9", pairs, " ")
    for (i in pairs) { split(pairs[i], kv, ":"); rank[kv[1]] = kv[2] }
    # The folders of game/, from the rules up; "." is game/ itself.
    split("world:0 utility:1 save:1 frulets:2 buildings:2 turns:3 progression:3 audio:3 camera:4 hover:4 menus:5 player:5 cinematics:5 debug:6 demo:7 .:8", pairs, " ")
    for (i in pairs) { split(pairs[i], kv, ":"); gameRank[kv[1]] = kv[2] }
    while ((getline path < gamefiles) > 0) isGameFile[path] = 1
    while ((getline line < known) > 0) if (line !~ /^#/ && line != "") tolerated[line] = 1
    breaches = 0
    left = 0
}
function gameFolder(path) { return path ~ /\// ? substr(path, 1, index(path, "/") - 1) : "." }
# The home of a foreign library, as a pattern of the files that may include it.
function home(target) {
    if (target ~ /^(SDL|AL\/|sndfile|btBullet|bullet\/|BulletCollision\/|BulletDynamics\/|LinearMath\/)/) return "^engine/platform/"
    if (target ~ /^(imgui|backends\/imgui)/) return "^(engine/editor/|game/)"
    if (target ~ /^(SOIL|stb\/)/) return "^(engine/render/|engine/core/ImageDecoder\\.cpp)"
    if (target ~ /^(GL\/|assimp\/|ft2build\.h|freetype\/)/) return "^(engine/render/|engine/core/ResourceManager\\.cpp)"
    return ""
}
{
    split($0, parts, ":")
    file = parts[1]; line = parts[2]
    target = $0
    sub(/^[^#]*#[[:space:]]*include[[:space:]]*[<"]/, "", target)
    sub(/[>"].*$/, "", target)
    if (file ~ /^game\// && (target in isGameFile)) {
        inner = file; sub(/^game\//, "", inner)
        from = gameFolder(inner); to = gameFolder(target)
        if (from != to && gameRank[to] >= gameRank[from]) {
            breach = sprintf("%s: game folder %s includes %s from folder %s", file, from, target, to)
            if (breach in tolerated) { if (!(breach in seen)) left++; seen[breach] = 1; next }
            printf "%s:%s: game folder %s includes %s from folder %s\n", file, line, from, target, to
            breaches++
        }
        next
    }
    if (file ~ /^engine\//) { own = file; sub(/^engine\//, "", own); sub(/\/.*/, "", own) }
    else if (file ~ /^app\//) own = "app"
    else own = "game"
    folder = target; sub(/\/.*/, "", folder)
    if (folder != target && (folder in rank) && folder != own && rank[folder] >= rank[own]) {
        printf "%s:%s: layer %s includes %s from layer %s\n", file, line, own, target, folder
        breaches++
        next
    }
    allowed = home(target)
    if (allowed != "" && file !~ allowed) {
        printf "%s:%s: %s is wrapped elsewhere (%s)\n", file, line, target, allowed
        breaches++
    }
}
END {
    for (breach in tolerated) {
        if (!(breach in seen)) { printf "%s: mended, remove it from the list of breaches left\n", breach; breaches++ }
    }
    if (breaches > 0) { printf "%d include breach(es)\n", breaches; exit 1 }
    printf "include rules hold (%d game breaches left to mend)\n", left
}'
