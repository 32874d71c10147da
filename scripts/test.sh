#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (window and GL tests
# under a virtual X server).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

build_dir=${BUILD_DIR:-build-tests}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j"$(nproc)"

# Whole simulated games (label "long") take many minutes each; they run
# only when VANTRIC_LONG_TESTS=1.
long_tests=(-LE long)
if [ "${VANTRIC_LONG_TESTS:-0}" = 1 ]; then long_tests=(); fi

cd "$build_dir"
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --output-on-failure --timeout 300 -j"${TEST_JOBS:-1}" "${long_tests[@]}"
