#!/usr/bin/env bash
# The line tool in a real window: a mouse drag moves the right handle, seen in screenshots, and
# --snapshot writes the same first frame without any display.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/shell_lib.sh"

e2e_start_xvfb
# 480 x 320 points at 1 pixel per point: handles at (180, 160) and (300, 160).
e2e_start_app --size 480x320 --scale 1 --idiom phone
# The tool comes half a second after the window.
right_cross_at() { [ "$(e2e_pixel "$SHOT" 300 "$1")" = ffff00 ]; }
e2e_until before right_cross_at 144 || e2e_fail "no crosshair above the right handle at start"
before=$SHOT
[ "$(e2e_pixel "$before" 300 240)" = 00a0ff ] || e2e_fail "background not the first colour scheme"

e2e_drag 400 60 400 140   # anywhere on the tool: the selected right handle follows by (0, +80)
moved() { right_cross_at 224 && screen_still; }
e2e_until after moved || e2e_fail "no crosshair above the moved right handle"
after=$SHOT
[ "$(e2e_pixel "$after" 300 144)" != ffff00 ] || e2e_fail "the right handle's crosshair did not leave its place"
[ "$(e2e_pixel "$after" 300 224)" = ffff00 ] || e2e_fail "no crosshair above the moved right handle"
[ "$(e2e_pixel "$after" 180 144)" = ffff00 ] || e2e_fail "the left handle moved"
e2e_stop_app

# The same frame without a display.
env -u DISPLAY "$APP" --size 480x320 --scale 1 --idiom phone --snapshot "$E2E_DIR/snap.png" \
  || e2e_fail "--snapshot failed"
diff_pixels=$(compare -metric AE "$before" "$E2E_DIR/snap.png" null: 2>&1 || true)
[ "${diff_pixels%% *}" -lt 50 ] || e2e_fail "snapshot differs from the window in $diff_pixels pixels"
echo "ok"
