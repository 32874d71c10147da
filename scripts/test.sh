#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, two at a time (each
# test process starts a virtual X server of its own: tests/support/own_display.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

build_dir=${BUILD_DIR:-build-tests}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j"$(nproc)"

cd "$build_dir"
ctest --output-on-failure --timeout 300 -j"${TEST_JOBS:-2}"
