#!/usr/bin/env bash
# Start-up failures say what went wrong and exit with status 1: a display that cannot be
# reached is named with its cause (not passed over for SDL's offscreen driver), a snapshot
# beyond the renderer's size limit says so, and a window with no surface to draw into ends the
# app at once instead of a loop that spins drawing nothing.
source "$(dirname "$0")/lib.sh"

# Runs the app with a time limit; sets STATUS and OUT (its stderr and stdout).
run_app() {
  STATUS=0
  OUT=$(timeout 20 "$APP" "$@" 2>&1) || STATUS=$?
}

# A local X display with nobody listening.
n=4700
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
( unset WAYLAND_DISPLAY SDL_VIDEODRIVER; export DISPLAY=":$n"; run_app --idiom phone
  [ "$STATUS" = 1 ] || e2e_fail "status $STATUS with an unreachable display: $OUT"
  echo "$OUT" | grep -q "X display ':$n'" || e2e_fail "the display is not named: $OUT"
  echo "$OUT" | grep -q "X11-unix/X$n" || e2e_fail "no cause is given: $OUT"
  ! echo "$OUT" | grep -q offscreen || e2e_fail "it blames the offscreen driver: $OUT" )

run_app --snapshot "$E2E_DIR/big.png" --size 16384x16384 --scale 2
[ "$STATUS" = 1 ] || e2e_fail "status $STATUS for a snapshot too large: $OUT"
echo "$OUT" | grep -q "32768 x 32768 pixels is larger than the renderer's limit of 32767" \
  || e2e_fail "a snapshot too large is not explained: $OUT"
[ ! -e "$E2E_DIR/big.png" ] || e2e_fail "a picture was written"

# A window whose surface cannot be had: 16000 x 16000 pixels need 1 GB, more than the process
# may map.
e2e_start_xvfb
( ulimit -v 900000; run_app --size 16000x16000 --scale 1 --idiom phone
  [ "$STATUS" != 124 ] || e2e_fail "the app kept running without a surface"
  [ "$STATUS" = 1 ] || e2e_fail "status $STATUS without a surface: $OUT"
  echo "$OUT" | grep -q "cannot draw into the window" || e2e_fail "no reason given: $OUT" )
echo "ok"
