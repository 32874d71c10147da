#!/usr/bin/env bash
# The loader fuzz campaign: builds the fuzz driver with the sanitizers and
# feeds it mutated inputs from tests/fixtures/fuzz/<kind>/ seeds.
#   scripts/fuzz.sh [inputs per kind (10000)] [seconds per kind (3600)] [kinds...]
# Findings (the input and the child's output) go to build-fuzz/findings/<kind>/;
# copy the ones worth keeping into tests/fixtures/fuzz/<kind>/, where the test
# suite replays them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
inputs="${1:-10000}"
seconds="${2:-3600}"
shift $(( $# < 2 ? $# : 2 ))

build="$root/build-fuzz"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTRIC_SANITIZE=ON \
  -DVANTRIC_BUILD_TESTS=OFF -DVANTRIC_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target vantric_fuzz

# The loaders read the data folder: a throw-away copy of the test tree.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$root/tests/fixtures/Resources" "$work/Resources"
mkdir -p "$work/run"
findings="$build/findings"
rm -rf "$findings"
cd "$work/run"
export MIREWICK_DATA="$work/Resources"
# One allocation above 1 GiB (a 16384-pixel square image) or 4 GiB resident
# counts as a finding, as does every sanitizer report.
export ASAN_OPTIONS="detect_leaks=0:max_allocation_size_mb=1100:allocator_may_return_null=0:hard_rss_limit_mb=4096"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
"$build/vantric_fuzz" "$root/tests/fixtures/fuzz" "$findings" "$inputs" "$seconds" "$@"
