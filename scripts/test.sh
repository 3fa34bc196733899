#!/usr/bin/env bash
# Installs what the build needs, then builds and runs every test twice: in a plain debug
# build and under the address and undefined-behaviour sanitizers; then with clang and libc++,
# and an arm64 cross build whose unit tests and first-evening run go under qemu-user; then the
# monkey plays the sanitized game at random and the fuzz targets run for a short time; last,
# builds the game the way a distribution would (tests off, hardened) and checks the result.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
jobs=$(nproc)
export CTEST_PARALLEL_LEVEL=$jobs
export CCACHE_DIR="${CCACHE_DIR:-$PWD/build/.ccache}"
# Every ctest run prints a failing test's output, and a test that fails is run once more: build
# machines under load have had the leak checker's own thread crash at exit, and a drawing test
# abort once that no run here repeated. A fault that shows every time still fails the lane. Each
# test that needed its second run is named again at the end; its first output is in the log.
retried="$PWD/build/retried-tests.txt"
mkdir -p build
: >"$retried"
run_ctest() {
  local log status=0
  log=$(mktemp)
  ctest --output-on-failure --repeat until-pass:2 "$@" 2>&1 | tee "$log" || status=$?
  grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*\*\*\*' "$log" | grep -v '\*\*\*Skipped' \
    | awk -v lane="$2" '{ print lane ": " $0 }' >>"$retried" || true
  rm -f "$log"
  return "$status"
}
echo "== format"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
for preset in dev asan; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  run_ctest --preset "$preset" -j "$jobs"
done
# Android's C++ library is libc++: every source is built with clang and libc++ 14 (about what
# an NDK of two years ago ships) and the tests run on it, so code that library rejects, or
# that behaves differently on it, fails here. GoogleTest is built from Debian's source and
# fmt used header-only, since Debian's copies are built for libstdc++.
echo "== libcxx: configure and build"
cmake --preset libcxx >/dev/null
cmake --build --preset libcxx -j "$jobs"
echo "== libcxx: tests"
run_ctest --preset libcxx -j "$jobs"
# Phones run 64-bit ARM: a cross build with Debian's arm64 compilers and multiarch libraries,
# its engine, kit and mission tests and the first-evening run under qemu-user. The rest of the
# end-to-end runs are left to the native lanes: under emulation each costs ten times as much.
echo "== arm64: install, cross build, tests under qemu-user"
./scripts/deps-arm64.sh
cmake --preset arm64 >/dev/null
# Only what runs under emulation is built: the engine, kit and mission tests and the game with
# its end-to-end runner.
cmake --build --preset arm64 -j "$jobs" --target test_engine test_kits test_mission test_e2e lastshot
# The tables that play whole missions through (the pilot's wins and losses in every theme) run
# in the native lanes; under emulation they would cost ten times as much.
run_ctest --preset arm64 -j "$jobs" -L '^test_(engine|kits|mission)$' \
  -E '^(Missions6To20|CellMissions|EachMission)/|Pilot'
run_ctest --preset arm64 -R '^Flow\.AFirstEvening'
echo "== monkey: random play over every screen under the sanitizers"
for seed in 1 2 3 4; do ./scripts/monkey.sh "$seed" 150; done
echo "== fuzz: each target for a short time"
./scripts/fuzz.sh "${FUZZ_SECONDS:-15}"
echo "== package: the game alone with tests off, distribution flags, warnings as errors"
cmake --preset package >/dev/null
cmake --build --preset package -j "$jobs"
./scripts/check-hardening.sh build/package/app/lastshot
bash tests/release/install-and-run.sh build/package
if [ -s "$retried" ]; then
  echo "== passed on a second run (see each first failure above):"
  cat "$retried"
fi
echo "== all tests passed"
