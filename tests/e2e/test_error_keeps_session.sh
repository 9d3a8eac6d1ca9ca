#!/usr/bin/env bash
# An error while the app runs (here the help screen's layout file is missing) is reported on
# stderr with the file's name; the app goes on without the help screen, and the settings chosen
# before and after it are saved when the app ends.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/shell_lib.sh"

cp -r "$(dirname "$0")/../../resources" "$E2E_DIR/resources"
rm "$E2E_DIR/resources/HelpViewController.json"
export GLASSGAUGE_RESOURCES="$E2E_DIR/resources"

# Checks on $SHOT in the 320 x 480 portrait window: the menu button at (160, 456), the open
# panel above it with Width at (106, 343) and Help at (214, 385).
tool_shown() { [ "$(e2e_count "$SHOT" 80 220 160 40 ffff00)" -gt 3 ]; }
menu_open() { [ "$(e2e_count "$SHOT" 60 200 200 10 00a0ff)" -eq 0 ] && screen_still; }
reported() { grep -q "HelpViewController.json" "$E2E_DIR/app.log"; }

e2e_start_xvfb
e2e_start_app --size 320x480 --scale 1 --idiom phone
e2e_until start tool_shown || e2e_fail "no line tool"
e2e_click 160 456
e2e_until menu menu_open || e2e_fail "the menu did not open"
e2e_click 106 343   # Width 3
e2e_click 214 385   # Help, whose layout file is missing
e2e_wait reported || e2e_fail "the error was not reported with the file's name"
kill -0 "$APP_PID" 2>/dev/null || e2e_fail "the error ended the app"
SHELL_PREVIOUS=""
e2e_until after-error menu_open || e2e_fail "the screen changed: the menu is no longer open"
[ "$(e2e_pixel "$SHOT" 4 4)" != 0a3d5c ] || e2e_fail "a help screen opened"
before=$E2E_DIR/before-width-4.png
cp "$SHOT" "$before"

e2e_click 106 343   # Width 4: the app still takes input
e2e_until width-4 region_changed "$before" 66 333 80 20 || e2e_fail "the width button's title did not change"
status=0
e2e_stop_app || status=$?
[ "$status" = 0 ] || e2e_fail "the app exited with status $status"
settings=$(e2e_settings)
echo "$settings" | grep -q '"lineWidth": *4' || e2e_fail "the width chosen was not saved: $settings"
echo "ok"
