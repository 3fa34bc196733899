#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined sanitizers) and runs each
# for a given time, starting from the seed corpus in fuzz/corpus and keeping what it finds
# in build/fuzz/corpus. A crash or a broken promise stops with the input that caused it.
#   scripts/fuzz.sh [SECONDS] [TARGET...]   (default 60 s each; targets: store input_script
#                                            command_line)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(store input_script command_line); fi
jobs=$(nproc)
cmake -S fuzz -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz -j "$jobs"
# The store target writes a file every run: memory-backed, where there is such a folder.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for t in "${targets[@]}"; do
  corpus="build/fuzz/corpus/$t"
  mkdir -p "$corpus" "build/fuzz/crashes/$t"
  echo "== fuzz $t: ${seconds} s"
  log="build/fuzz/$t.log"
  if ! build/fuzz/fuzz_"$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build/fuzz/crashes/$t/" \
      "$corpus" "fuzz/corpus/$t" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz $t failed; the input is in build/fuzz/crashes/$t/"
    exit 1
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$log" | sed "s/^/  /"
  echo "  corpus: $(ls "$corpus" | wc -l) inputs"
done
