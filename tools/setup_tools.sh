#!/bin/sh
# Installs the Debian packages the asset generators need. Safe to run again:
# apt-get runs only when a package is missing.
set -eu

# blender: the model generator (3.4); g++ and libassimp-dev: the model check.
PACKAGES="python3 python3-pil python3-numpy vorbis-tools lame sox fonts-breip imagemagick blender g++ libassimp-dev"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    echo "asset tools: all present"
    exit 0
fi

echo "asset tools: installing$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
