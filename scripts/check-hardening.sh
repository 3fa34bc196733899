#!/usr/bin/env bash
# Checks that a program was built with the hardening a distribution expects: a position-
# independent executable, read-only relocations bound at start, the stack protector and
# fortified library calls.
set -euo pipefail
bin="$1"
fail() { echo "check-hardening: $bin: $*" >&2; exit 1; }
# Read each listing whole first: grep -q stopping early would break the pipe under pipefail.
header=$(readelf -hW "$bin") segments=$(readelf -lW "$bin") dynamic=$(readelf -dW "$bin")
syms=$(nm -D "$bin")
grep -q 'Type: *DYN' <<<"$header" || fail "not a position-independent executable"
grep -q GNU_RELRO <<<"$segments" || fail "no read-only relocations (relro)"
grep -Eq 'BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic" || fail "symbols not bound at start (now)"
grep -q __stack_chk_fail <<<"$syms" || fail "no stack protector"
grep -q '_chk@' <<<"$syms" || fail "no fortified calls (_FORTIFY_SOURCE)"
echo "check-hardening: $bin: PIE, relro, now, stack protector, fortified calls"
