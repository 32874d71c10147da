#!/usr/bin/env bash
# Checks the include rules of the source tree:
#  - a file under engine/ includes only its own folder or a lower layer,
#    app/ may include every engine layer, game/ sits above all of them;
#  - each foreign library is included only where it is wrapped.
# Usage: check_includes.sh [ROOT]   (ROOT defaults to the repository root)
# Prints every breach and exits 1 when there is one.
set -u
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root" || exit 2

find engine app game -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) | sort |
xargs grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' /dev/null |
awk '
BEGIN {
    # Layers from the bottom up; folders of one rank do not include each other.
    split("platform:0 core:1 scene:2 input:3 render:3 audio:3 nav:3 physics:4 ui:5 script:6 editor:7 app:8 game:9", pairs, " ")
    for (i in pairs) { split(pairs[i], kv, ":"); rank[kv[1]] = kv[2] }
    breaches = 0
}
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
