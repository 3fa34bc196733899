#!/usr/bin/env bash
# Installs what the game needs, builds it optimised and starts it. Extra arguments go to the
# game (for example --level 3 or --size 1920x1080).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target lastshot
exec ./build/release/app/lastshot "$@"
