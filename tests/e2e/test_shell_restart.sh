#!/usr/bin/env bash
# The main screen in a real window: open the menu with a click, choose the circle, close the
# window (SIGTERM), start again: the circle is back. Screenshots of each step are checked.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/shell_lib.sh"

e2e_start_xvfb
e2e_start_app --size 480x320 --scale 1 --idiom phone
e2e_until 1-start line_shown || e2e_fail "no line tool at the first start"
[ "$(e2e_pixel "$SHOT" 40 40)" = 00a0ff ] || e2e_fail "not the first colour scheme"
[ "$(e2e_pixel "$SHOT" 205 296)" != 00a0ff ] || e2e_fail "no menu button at the bottom centre"

e2e_click $SHELL_MENU_X $SHELL_MENU_Y
e2e_until 2-menu menu_open || e2e_fail "the menu panel did not open"
e2e_until 2-menu panel_settled || e2e_fail "the menu panel did not come to rest"
[ "$(e2e_pixel "$SHOT" 240 275)" != 00a0ff ] || e2e_fail "the pointer is not on the button"
[ "$(e2e_count "$SHOT" 136 104 8 34 1f3a5f)" -gt 100 ] || e2e_fail "no dark Circle button in the panel"

click_circle
e2e_click $SHELL_MENU_X $SHELL_MENU_Y
e2e_until 3-circle circle_shown || e2e_fail "no circle once the menu closed"
e2e_until 3-closed menu_closed || e2e_fail "the menu did not close"

e2e_stop_app TERM || e2e_fail "the app did not exit cleanly on SIGTERM"
grep -q '"buttonIndex": 3' <<<"$(e2e_settings)" || e2e_fail "the tool was not saved: $(e2e_settings)"

e2e_start_app --size 480x320 --scale 1 --idiom phone
e2e_until 4-restart circle_shown || e2e_fail "no circle after the restart"
e2e_stop_app
echo "ok"
