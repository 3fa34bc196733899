#!/usr/bin/env bash
# Installs what the arm64 cross build and its tests under qemu-user need: Debian's cross
# compilers, qemu-user, and the game's libraries for arm64 through multiarch, next to the
# amd64 ones (which must stay installed: run scripts/deps.sh first). Safe to run again.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $SUDO dpkg --add-architecture arm64
  $SUDO apt-get update -qq
fi
# SDL2_mixer's MIDI decoder needs one of two JACK libraries, and both architectures must get
# the same one: the other would replace the amd64 copy.
jack=(libjack-dev:arm64 libjack0:arm64)
if dpkg-query -W -f='${Status}' libjack-jackd2-dev:amd64 2>/dev/null | grep -q 'ok installed'; then
  jack=(libjack-jackd2-dev:arm64 libjack-jackd2-0:arm64)
fi
$SUDO apt-get install -y -qq --no-install-recommends \
  crossbuild-essential-arm64 qemu-user \
  libsdl2-dev:arm64 libsdl2-ttf-dev:arm64 libsdl2-mixer-dev:arm64 "${jack[@]}" \
  libgles-dev:arm64 libegl-dev:arm64 libegl-mesa0:arm64 libgl1-mesa-dri:arm64 libgbm1:arm64 \
  libbullet-dev:arm64 libsqlite3-dev:arm64 libfmt-dev:arm64 libstb-dev:arm64 \
  libgtest-dev:arm64 libgmock-dev:arm64 >/dev/null
