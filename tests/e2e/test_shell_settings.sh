#!/usr/bin/env bash
# Settings survive a real restart; a change followed by SIGKILL is the only thing lost, and the
# file left behind is whole.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/shell_lib.sh"

settings_are() {
  python3 - "$XDG_CONFIG_HOME/glassgauge/defaults.json" "$@" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
want = dict(zip(("buttonIndex", "colorIndex", "lineWidth", "metric"), map(int, sys.argv[2:])))
sys.exit(0 if d.get("firstRun") == "NO" and all(d.get(k) == v for k, v in want.items()) else 1)
PY
}
line_in() { [ "$(e2e_count "$SHOT" 200 150 80 20 "$1")" -gt 20 ] && [ "$(e2e_pixel "$SHOT" 40 40)" = 000000 ]; }
green_line() { line_in 00ff00; }
red_line() { line_in ff0000; }

e2e_start_xvfb
e2e_start_app --size 480x320 --scale 1 --idiom phone
e2e_until 0-start line_shown || e2e_fail "no line tool at the start"
open_menu
click_width            # 2 -> 3
click_color            # scheme 0 -> 1: blue lines on black
click_color            # -> 2: green on black
click_line
# The panel hides the line: once it has gone, the green line shows that every click was handled.
close_menu
e2e_until 0-chosen green_line || e2e_fail "the line is not green on black after the choices"
e2e_stop_app TERM || e2e_fail "the app did not exit cleanly"
settings_are 0 2 3 1 || e2e_fail "settings not saved on close: $(e2e_settings)"

e2e_start_app --size 480x320 --scale 1 --idiom phone
e2e_until 1-restored green_line || e2e_fail "the green-on-black scheme was not restored"

# A change that no background step saved is lost when the app is killed, and only that.
open_menu
click_color            # -> 3, never saved
close_menu
e2e_until 1-changed red_line || e2e_fail "the colour button did not turn the line red"
e2e_stop_app KILL 2>/dev/null || true
settings_are 0 2 3 1 || e2e_fail "the file changed or broke: $(e2e_settings)"

e2e_start_app --size 480x320 --scale 1 --idiom phone
e2e_until 2-after-kill green_line || e2e_fail "the saved scheme did not survive the kill"
e2e_stop_app
echo "ok"
