#!/usr/bin/env bash
# Keys turn the device: the window takes the rotated shape and the tool is rebuilt for it, with
# the menu button at the new bottom centre and an open menu on it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/shell_lib.sh"

size_is() { [ "$(identify -format "%wx%h" "$SHOT")" = "$1" ]; }
portrait_line() { size_is 320x480 && [ "$(e2e_count "$SHOT" 200 220 40 40 ffff00)" -gt 3 ]; }
landscape_line() { size_is 480x320 && line_shown; }
# The open panel over the button at (160, 456): its box hides the background above the button.
portrait_menu() { size_is 320x480 && [ "$(e2e_count "$SHOT" 60 400 200 20 00a0ff)" -eq 0 ]; }
portrait_closed() { size_is 320x480 && [ "$(e2e_count "$SHOT" 60 400 200 20 00a0ff)" -gt 0 ] && screen_still; }

e2e_start_xvfb
e2e_start_app --size 320x480 --scale 1 --idiom phone
e2e_until 1-portrait portrait_line || e2e_fail "no line tool in portrait"

e2e_key Right
e2e_until 2-landscape landscape_line || e2e_fail "the window did not turn, or the tool was not rebuilt"
[ "$(e2e_pixel "$SHOT" 205 296)" != 00a0ff ] || e2e_fail "the menu button is not at the bottom centre"

open_menu
e2e_key Left
e2e_until 3-portrait-menu portrait_menu || e2e_fail "the open panel did not follow the button back"

# Shift+R turns the other way, R back again.
e2e_click 160 456
SHELL_PREVIOUS=""
e2e_until 3-closed portrait_closed || e2e_fail "the panel did not close in portrait"
e2e_key shift+r
e2e_until 4-landscape landscape_line || e2e_fail "Shift+R did not turn the device"
e2e_key r
e2e_until 5-portrait portrait_line || e2e_fail "R did not turn it back"
e2e_stop_app
echo "ok"
