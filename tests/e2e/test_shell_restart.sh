#!/usr/bin/env bash
# The main screen in a real window: open the menu with a click, choose the circle, close the
# window (SIGTERM), start again: the circle is back. Screenshots of each step are checked.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/shell_lib.sh"

e2e_start_xvfb
e2e_start_app --size 480x320 --scale 1 --idiom phone
sleep 0.8
start=$(e2e_shot 1-start)
[ "$(e2e_count "$start" 280 140 40 40 ffff00)" -gt 3 ] || e2e_fail "no line tool at the first start"
[ "$(e2e_pixel "$start" 40 40)" = 00a0ff ] || e2e_fail "not the first colour scheme"
button=$(e2e_pixel "$start" 205 296)
[ "$button" != 00a0ff ] || e2e_fail "no menu button at the bottom centre"

e2e_click $SHELL_MENU_X $SHELL_MENU_Y
sleep 0.6
menu=$(e2e_shot 2-menu)
[ "$(e2e_count "$menu" 300 240 40 15 00a0ff)" -eq 0 ] || e2e_fail "the menu panel is not open"
[ "$(e2e_pixel "$menu" 240 275)" != 00a0ff ] || e2e_fail "the pointer is not on the button"
[ "$(e2e_count "$menu" 136 104 8 34 1f3a5f)" -gt 100 ] || e2e_fail "no dark Circle button in the panel"

click_circle
sleep 0.2
e2e_click $SHELL_MENU_X $SHELL_MENU_Y
sleep 0.6
circle=$(e2e_shot 3-circle)
[ "$(e2e_count "$circle" 0 0 480 320 ffff00)" -eq 0 ] || e2e_fail "the line tool is still shown"
[ "$(e2e_count "$circle" 276 140 8 40 ffffff)" -gt 10 ] || e2e_fail "no circle on the right of the centre"
[ "$(e2e_count "$circle" 196 140 8 40 ffffff)" -gt 10 ] || e2e_fail "no circle on the left of the centre"
[ "$(e2e_count "$circle" 300 240 40 15 00a0ff)" -gt 0 ] || e2e_fail "the menu did not close"

e2e_stop_app TERM || e2e_fail "the app did not exit cleanly on SIGTERM"
grep -q '"buttonIndex": 3' <<<"$(e2e_settings)" || e2e_fail "the tool was not saved: $(e2e_settings)"

e2e_start_app --size 480x320 --scale 1 --idiom phone
sleep 0.8
again=$(e2e_shot 4-restart)
[ "$(e2e_count "$again" 0 0 480 320 ffff00)" -eq 0 ] || e2e_fail "the line tool came back instead of the circle"
[ "$(e2e_count "$again" 276 140 8 40 ffffff)" -gt 10 ] || e2e_fail "no circle after the restart"
e2e_stop_app
echo "ok"
