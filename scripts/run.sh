#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it (it finds its data
# from where the binary is, whatever the working directory).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target Mirewick

game="$PWD/build/Mirewick"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
else
  echo "No display found: running under a virtual X server." >&2
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$game" "$@"
fi
