#!/usr/bin/env bash
# Settings survive a real restart; a change followed by SIGKILL is the only thing lost, and the
# file left behind is whole.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/shell_lib.sh"

e2e_start_xvfb
e2e_start_app --size 480x320 --scale 1 --idiom phone
sleep 0.8
e2e_click $SHELL_MENU_X $SHELL_MENU_Y
sleep 0.6
click_width            # 2 -> 3
click_color            # scheme 0 -> 1: blue lines on black
click_color            # -> 2: green on black
click_line
e2e_stop_app TERM || e2e_fail "the app did not exit cleanly"
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert (d["lineWidth"],d["colorIndex"],d["buttonIndex"])==(3,2,0), d' \
  "$XDG_CONFIG_HOME/glassgauge/defaults.json" || e2e_fail "settings not saved on close: $(e2e_settings)"

e2e_start_app --size 480x320 --scale 1 --idiom phone
sleep 0.8
back=$(e2e_shot 1-restored)
[ "$(e2e_pixel "$back" 40 40)" = 000000 ] || e2e_fail "the colour scheme was not restored"
[ "$(e2e_count "$back" 200 150 80 20 00ff00)" -gt 20 ] || e2e_fail "no green line after the restart"

# A change that no background step saved is lost when the app is killed, and only that.
e2e_click $SHELL_MENU_X $SHELL_MENU_Y
sleep 0.6
click_color            # -> 3, never saved
e2e_stop_app KILL || true
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert (d["lineWidth"],d["colorIndex"],d["metric"],d["firstRun"])==(3,2,1,"NO"), d' \
  "$XDG_CONFIG_HOME/glassgauge/defaults.json" || e2e_fail "the file changed or broke: $(e2e_settings)"

e2e_start_app --size 480x320 --scale 1 --idiom phone
sleep 0.8
after=$(e2e_shot 2-after-kill)
[ "$(e2e_count "$after" 200 150 80 20 00ff00)" -gt 20 ] || e2e_fail "the saved scheme did not survive the kill"
e2e_stop_app
echo "ok"
