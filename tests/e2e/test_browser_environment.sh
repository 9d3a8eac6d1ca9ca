#!/usr/bin/env bash
# The browser starts in the user's environment: what the app sets for its own libraries
# (XCOMPOSEFILE, DBUS_SESSION_BUS_ADDRESS) stays out of it, and what the user set reaches it
# unchanged. A stand-in xdg-open records the environment it was given. Without a session bus
# the app starts none: a stand-in dbus-launch records any run.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/shell_lib.sh"

mkdir -p "$E2E_DIR/bin"
cat >"$E2E_DIR/bin/xdg-open" <<SCRIPT
#!/bin/sh
env >"$E2E_DIR/env.part" && mv "$E2E_DIR/env.part" "$E2E_DIR/env"
SCRIPT
cat >"$E2E_DIR/bin/dbus-launch" <<SCRIPT
#!/bin/sh
echo "\$@" >>"$E2E_DIR/dbus-launched"
exit 1
SCRIPT
chmod +x "$E2E_DIR/bin/xdg-open" "$E2E_DIR/bin/dbus-launch"
export PATH="$E2E_DIR/bin:$PATH"
cat >"$XDG_CONFIG_HOME/glassgauge/Info.json" <<'JSON'
{ "BannerUnitID": "", "InterstitialUnitID": "", "HelpVideoURL": "https://www.youtube.com/embed/abc123" }
JSON

# In the 320 x 480 portrait window: the menu button at (160, 456), Help at (214, 385), and on
# the help screen the video frame below its banner strip.
tool_shown() { [ "$(e2e_count "$SHOT" 80 220 160 40 ffff00)" -gt 3 ]; }
menu_open() { [ "$(e2e_count "$SHOT" 60 200 200 10 00a0ff)" -eq 0 ] && screen_still; }
video_shown() { [ "$(e2e_pixel "$SHOT" 5 55)" = 17171a ]; }
opened() { [ -s "$E2E_DIR/env" ]; }

# Opens the help video in the browser and leaves its environment in $E2E_DIR/env.
open_video() {
  rm -f "$E2E_DIR/env"
  e2e_start_app --size 320x480 --scale 1 --idiom phone
  e2e_until start tool_shown || e2e_fail "no line tool"
  e2e_click 160 456
  SHELL_PREVIOUS=""
  e2e_until menu menu_open || e2e_fail "the menu did not open"
  e2e_click 214 385
  e2e_until help video_shown || e2e_fail "no help screen"
  e2e_click 100 100
  e2e_until video opened || e2e_fail "a click on the video started no browser"
  e2e_stop_app
}

e2e_start_xvfb
unset XCOMPOSEFILE DBUS_SESSION_BUS_ADDRESS
export GG_USERS_OWN_SETTING="kept as it is"
open_video
! grep -q '^XCOMPOSEFILE=' "$E2E_DIR/env" || e2e_fail "the browser got the app's $(grep '^XCOMPOSEFILE=' "$E2E_DIR/env")"
! grep -q '^DBUS_SESSION_BUS_ADDRESS=' "$E2E_DIR/env" \
  || e2e_fail "the browser got the app's $(grep '^DBUS_SESSION_BUS_ADDRESS=' "$E2E_DIR/env")"
[ ! -e "$E2E_DIR/dbus-launched" ] || e2e_fail "the app ran dbus-launch $(cat "$E2E_DIR/dbus-launched")"
grep -qx 'GG_USERS_OWN_SETTING=kept as it is' "$E2E_DIR/env" || e2e_fail "the user's environment did not reach the browser"
grep -qx "DISPLAY=$DISPLAY" "$E2E_DIR/env" || e2e_fail "the browser did not get the display"

export XCOMPOSEFILE="$E2E_DIR/my-compose" DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_DIR/no-bus"
open_video
grep -qx "XCOMPOSEFILE=$E2E_DIR/my-compose" "$E2E_DIR/env" || e2e_fail "the user's XCOMPOSEFILE did not reach the browser"
grep -qx "DBUS_SESSION_BUS_ADDRESS=unix:path=$E2E_DIR/no-bus" "$E2E_DIR/env" \
  || e2e_fail "the user's session bus did not reach the browser"
echo "ok"
