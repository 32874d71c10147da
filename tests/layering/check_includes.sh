#!/usr/bin/env bash
# Checks the include rules of the source tree:
#  - a file under engine/ includes only its own folder or a lower layer,
#    app/ may include every engine layer, game/ sits above all of them;
#  - inside game/ the same holds between its folders, ranked from the rules
#    (world) up to the script registry; the demo scripts (demo) rank just
#    below the registry, so nothing but the registry includes them;
#  - each foreign library is included only where it is wrapped.
# Usage: check_includes.sh [ROOT]   (ROOT defaults to the repository root)
# Prints every breach and exits 1 when there is one.
set -u
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root" || exit 2
gamefiles=$(mktemp)
trap 'rm -f "$gamefiles"' EXIT
(cd game && find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||') >"$gamefiles"

find engine app game -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) | sort |
xargs grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' /dev/null |
awk -v gamefiles="$gamefiles" '
BEGIN {
    # Layers from the bottom up; folders of one rank do not include each other.
    split("platform:0 core:1 scene:2 input:3 render:3 audio:3 nav:3 physics:4 ui:5 script:6 editor:7 app:8 game:9", pairs, " ")
    for (i in pairs) { split(pairs[i], kv, ":"); rank[kv[1]] = kv[2] }
    # The folders of game/, from the rules up; "." is game/ itself.
    split("world:0 utility:1 save:1 audio:2 buildings:3 frulets:4 turns:5 progression:5 camera:6 hover:7 menus:8 cinematics:8 player:9 debug:10 demo:11 .:12", pairs, " ")
    for (i in pairs) { split(pairs[i], kv, ":"); gameRank[kv[1]] = kv[2] }
    while ((getline path < gamefiles) > 0) isGameFile[path] = 1
    breaches = 0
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
    if (breaches > 0) { printf "%d include breach(es)\n", breaches; exit 1 }
    print "include rules hold"
}'
