#!/usr/bin/env bash
# Keys turn the device: the window takes the rotated shape and the tool is rebuilt for it, with
# the menu button at the new bottom centre.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/shell_lib.sh"

size_of() { identify -format "%wx%h" "$1"; }

e2e_start_xvfb
e2e_start_app --size 320x480 --scale 1 --idiom phone
sleep 0.8
upright=$(e2e_shot 1-portrait)
[ "$(size_of "$upright")" = 320x480 ] || e2e_fail "the window is not upright: $(size_of "$upright")"
[ "$(e2e_count "$upright" 200 220 40 40 ffff00)" -gt 3 ] || e2e_fail "no line tool in portrait"

e2e_key Right
sleep 0.8
turned=$(e2e_shot 2-landscape)
[ "$(size_of "$turned")" = 480x320 ] || e2e_fail "the window did not turn: $(size_of "$turned")"
# The line tool's right handle at (300, 160) of the landscape area, the button at (240, 296).
[ "$(e2e_count "$turned" 280 140 40 40 ffff00)" -gt 3 ] || e2e_fail "the tool was not rebuilt for landscape"
[ "$(e2e_pixel "$turned" 205 296)" != 00a0ff ] || e2e_fail "the menu button is not at the bottom centre"

e2e_click 240 296
sleep 0.6
e2e_key Left
sleep 0.8
back=$(e2e_shot 3-portrait-menu)
[ "$(size_of "$back")" = 320x480 ] || e2e_fail "the window did not turn back: $(size_of "$back")"
# The open menu followed the button to (160, 456): its pointer tip sits on the button's top edge.
[ "$(e2e_count "$back" 60 400 200 20 00a0ff)" -eq 0 ] || e2e_fail "the open panel did not follow the button"
e2e_stop_app
echo "ok"
