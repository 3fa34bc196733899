#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks the install: every file where the
# desktop and the program look for it, the desktop entry and the AppStream metadata valid,
# and the installed game started headless from there, finding its own fonts.
#   install-and-run.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix=$(mktemp -d "${TMPDIR:-/tmp}/lastshot-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install-and-run: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/lastshot share/applications/lastshot.desktop \
    share/metainfo/io.github.lastshotgame.lastshot.metainfo.xml share/man/man6/lastshot.6 \
    share/doc/lastshot/LICENSE share/doc/lastshot/THIRD-PARTY.md \
    share/icons/hicolor/scalable/apps/lastshot.svg share/lastshot/fonts/DejaVuSans.ttf \
    share/lastshot/fonts/DejaVuSans-Bold.ttf; do
  [ -s "$prefix/$f" ] || fail "missing from the install: $f"
done
for size in 16 22 24 32 48 64 128 256 512; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/lastshot.png"
  [ -s "$png" ] || fail "missing icon: $png"
  # The PNG header holds the width and height as big-endian words at bytes 16 and 20.
  dims=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ')
  [ "$dims" = " 0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))" ] ||
    fail "$png is not ${size}x${size}:$dims"
done

desktop-file-validate "$prefix/share/applications/lastshot.desktop"
appstreamcli validate --no-net --pedantic \
  "$prefix/share/metainfo/io.github.lastshotgame.lastshot.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net --pedantic \
    "$prefix/share/metainfo/io.github.lastshotgame.lastshot.metainfo.xml"

game="$prefix/bin/lastshot"
# A sound library opened at run time is not named as needed, so a note must declare it. Each
# listing is read whole first: grep -q stopping early would break the pipe under pipefail.
dynamic=$(readelf -dW "$game")
if ! grep -q 'NEEDED.*libSDL2_mixer' <<<"$dynamic"; then
  notes=$(readelf -p .note.dlopen "$game" 2>/dev/null || true)
  grep -qF '"soname":["libSDL2_mixer-2.0.so.0"]' <<<"$notes" ||
    fail "the game opens SDL2_mixer at run time but no .note.dlopen note declares it"
fi
version=$("$game" --version)
[[ "$version" =~ ^lastshot\ [0-9]+\.[0-9]+\.[0-9]+ ]] || fail "--version printed: $version"

# From another folder, with no data folders of the user's, so only the install can answer
# first; the log must name the installed fonts.
work="$prefix/run"
mkdir -p "$work"
(cd "$work" && XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/none" \
  "$game" --headless --scene Menu --frames 3 --store "$work/store.db" --log "$work/game.log" \
  --screenshot "$work/menu.png") || fail "the installed game did not run"
head -1 "$work/game.log" | grep -qxF "$version" || fail "the log does not start with the version"
grep -qxF "Fonts: $prefix/share/lastshot/fonts" "$work/game.log" ||
  fail "the installed game did not use its own fonts: $(grep Fonts: "$work/game.log")"
grep -qxF "Scene opened: Menu" "$work/game.log" || fail "the menu did not open"
[ -s "$work/menu.png" ] || fail "no screenshot"
echo "install-and-run: $build installs to a prefix and runs from there ($version)"
