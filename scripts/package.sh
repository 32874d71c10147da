#!/usr/bin/env bash
# Builds the game (Release) and its Debian package with CPack:
#   build-package/mirewick_<version>_<arch>.deb
# installing /usr/bin/mirewick, /usr/share/mirewick/ (the data), the desktop
# entry, the icons and the metainfo, with the Debian packages of the shared
# libraries it needs as its dependencies. Install it with
#   sudo apt install ./build-package/mirewick_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

build=${BUILD_DIR:-build-package}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DVANTRIC_BUILD_TESTS=OFF -DVANTRIC_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target Mirewick
(cd "$build" && cpack -G DEB)
ls "$build"/*.deb
