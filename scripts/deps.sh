#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs. Safe to run again.
#   scripts/deps.sh        everything: the game, its tests, benchmarks and release checks
#   scripts/deps.sh play   only what building and playing the game needs
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
play=(
  build-essential cmake ninja-build ccache git ca-certificates
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libgbm1
  libbullet-dev libsqlite3-dev libglm-dev libfmt-dev libcli11-dev libstb-dev libfast-float-dev
  fonts-dejavu-core
)
tests=(
  clang-format
  libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev
  clang-14 libc++-14-dev libc++abi-14-dev
  clang libclang-rt-14-dev strace
  appstream desktop-file-utils
)
packages=("${play[@]}")
if [ "${1:-all}" != play ]; then packages+=("${tests[@]}"); fi
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
