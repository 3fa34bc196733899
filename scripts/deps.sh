#!/usr/bin/env bash
# Installs the Debian 12 packages the game and its tests need. Safe to run again.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake ninja-build ccache pkg-config git ca-certificates clang-format \
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev \
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libgbm1 \
  libbullet-dev libsqlite3-dev libglm-dev libfmt-dev libcli11-dev libstb-dev libfast-float-dev \
  fonts-dejavu-core \
  libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev >/dev/null
