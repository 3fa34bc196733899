#!/usr/bin/env bash
# Downloads each archive named in cmake/android-dependencies.lock once and writes its SHA-256
# into the lock where it reads "-"; a digest already there is checked, and a mismatch stops
# the script. Run it on a machine with a network connection, review the diff and commit it:
# the Android build then accepts exactly these archives.
set -euo pipefail
cd "$(dirname "$0")/.."
lock=cmake/android-dependencies.lock
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
out="$tmp/lock"
while IFS= read -r line; do
  case "$line" in '#'* | '') echo "$line" >>"$out"; continue ;; esac
  read -r name version url digest <<<"$line"
  curl -fsSL --retry 3 -o "$tmp/archive" "$url"
  actual=$(sha256sum "$tmp/archive" | cut -d' ' -f1)
  if [ "$digest" != "-" ] && [ "$digest" != "$actual" ]; then
    echo "$name $version: the archive's SHA-256 is $actual, the lock says $digest" >&2
    exit 1
  fi
  printf '%-11s %-9s %s %s\n' "$name" "$version" "$url" "$actual" >>"$out"
done <"$lock"
mv "$out" "$lock"
echo "wrote $lock"
