#!/usr/bin/env bash
# Installs the Debian packages that the build, the game and the tests need.
# Idempotent: only missing packages are installed, and the package lists are
# refreshed only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libglew-dev libgl-dev libglvnd-dev
  libassimp-dev libfreetype-dev rapidjson-dev
  libspdlog-dev libfmt-dev libboost-filesystem-dev
  libsoil-dev libstb-dev libglm-dev libimgui-dev
  libopenal-dev libsndfile1-dev libbullet-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick x11-apps
  libgl1-mesa-dri mesa-utils
  assimp-testmodels
)

# One dpkg-query for every package; unknown packages print nothing.
declare -A installed=()
while read -r name status; do
  [ "$status" = "installed" ] && installed["${name%%:*}"]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
