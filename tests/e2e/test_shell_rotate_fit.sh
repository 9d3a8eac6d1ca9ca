#!/usr/bin/env bash
# A quarter turn keeps the window on the display: the default window of a 1920 x 1080 display
# turned upright would be taller than the display, so the screen shrinks to the height the
# display has, at the same scale, and the window moves onto the display with the menu button
# at its bottom; turning back gives the first shape again. A --size the user gave keeps its
# points.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/shell_lib.sh"
E2E_SCREEN=1920x1080x24
unset GLASSGAUGE_DISPLAY_DPI

# The window's geometry as "X Y WIDTH HEIGHT".
geometry() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  echo "$X $Y $WIDTH $HEIGHT"
}
# Whether the window is WIDTH x HEIGHT; sets GX GY GW GH.
size_is() {
  read -r GX GY GW GH < <(geometry)
  [ "$GW" = "$1" ] && [ "$GH" = "$2" ]
}
wait_size() { e2e_wait size_is "$@"; }
on_display() { [ "$GX" -ge 0 ] && [ "$GY" -ge 0 ] && [ $((GX + GW)) -le 1920 ] && [ $((GY + GH)) -le 1080 ]; }
# The menu button (88 x 40 points, 64 x 29 pixels at 96 / 132 pixels per point) whitish over
# the blue, its bottom 4 points (3 pixels) above the window's bottom edge.
menu_at_bottom() {
  local shot="$E2E_DIR/root-$1.png"
  import -window root "$shot" 2>/dev/null || e2e_fail "cannot take a screenshot"
  [ "$(e2e_count "$shot" $((GX + GW / 2 - 25)) $((GY + GH - 25)) 50 15 ffffff)" -gt 400 ]
}

e2e_start_xvfb
e2e_start_app
wait_size 1728 972 || e2e_fail "the default window is $(geometry), not 1728 x 972"
on_display || e2e_fail "the default window is not on the display: $GX $GY $GW $GH"

e2e_key Right
wait_size 972 1080 || e2e_fail "after a quarter turn the window is $(geometry), not 972 x 1080"
on_display || e2e_fail "the turned window leaves the display: $GX $GY $GW $GH"
e2e_wait menu_at_bottom turned || e2e_fail "no menu button at the bottom of the turned window"

e2e_key Left
wait_size 1728 972 || e2e_fail "turned back, the window is $(geometry), not 1728 x 972"
on_display || e2e_fail "the window turned back leaves the display: $GX $GY $GW $GH"
e2e_wait menu_at_bottom back || e2e_fail "no menu button at the bottom of the window turned back"
e2e_stop_app

# Screen bounds the user gave are kept, whether they fit or not.
e2e_start_app --size 700x1200 --scale 1
wait_size 700 1200 || e2e_fail "--size 700x1200 gave a $(geometry) window"
e2e_key Right
wait_size 1200 700 || e2e_fail "--size 700x1200 turned gave a $(geometry) window"
on_display || e2e_fail "the turned window leaves the display: $GX $GY $GW $GH"
e2e_key Left
wait_size 700 1200 || e2e_fail "--size 700x1200 turned back gave a $(geometry) window"
e2e_stop_app
echo "ok"
