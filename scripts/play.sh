#!/usr/bin/env bash
# Installs what the game needs, builds the game alone (no tests, no benchmarks) optimised and
# starts it. Extra arguments go to the game (for example --level 3 or --size 1920x1080).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh play
cmake --preset play >/dev/null
cmake --build --preset play
exec ./build/play/app/lastshot "$@"
