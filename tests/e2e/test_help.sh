#!/usr/bin/env bash
# The help screen in a real window: the menu's help button opens it with the video frame under
# its banner, a click on the video opens its address in the browser (a stand-in xdg-open records
# it), and its close button returns to the tool as it was.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/shell_lib.sh"

mkdir -p "$E2E_DIR/bin" "$XDG_CONFIG_HOME/glassgauge"
cat >"$E2E_DIR/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" >>"$E2E_DIR/opened"
SCRIPT
chmod +x "$E2E_DIR/bin/xdg-open"
export PATH="$E2E_DIR/bin:$PATH"
# The banner as it comes out of the box, no full-screen advertisement over the screen, and the
# help video of the user's own choice.
cat >"$XDG_CONFIG_HOME/glassgauge/Info.json" <<'JSON'
{ "InterstitialUnitID": "", "HelpVideoURL": "https://www.youtube.com/embed/abc123" }
JSON

# Checks on $SHOT in the 320 x 480 portrait window.
PREVIOUS=""
# The same picture as the screenshot before: nothing is moving any more.
still() {
  local same=1
  if [ -n "$PREVIOUS" ]; then
    same=$(compare -metric AE "$PREVIOUS" "$SHOT" null: 2>&1 || true)
    same=${same%% *}
  fi
  cp "$SHOT" "$E2E_DIR/previous.png"
  PREVIOUS="$E2E_DIR/previous.png"
  [ "$same" = 0 ]
}
tool_shown() { [ "$(e2e_count "$SHOT" 80 220 160 40 ffff00)" -gt 3 ]; }
menu_open() { [ "$(e2e_count "$SHOT" 60 200 200 10 00a0ff)" -eq 0 ] && still; }
help_shown() {
  [ "$(e2e_pixel "$SHOT" 4 4)" = 0a3d5c ] && [ "$(e2e_pixel "$SHOT" 160 300)" = f2f3f5 ]
}
same_as() { [ "$(compare -metric AE "$1" "$SHOT" null: 2>&1 | cut -d' ' -f1)" = 0 ]; }
opened() { [ -s "$E2E_DIR/opened" ]; }

e2e_start_xvfb
# 320 x 480 points at 1 pixel per point: the menu button at (160, 456), the menu above it with
# the help button at (214, 385).
e2e_start_app --size 320x480 --scale 1 --idiom phone
e2e_until start tool_shown || e2e_fail "no line tool"
e2e_click 160 456
e2e_until menu menu_open || e2e_fail "the menu did not open"
cp "$SHOT" "$E2E_DIR/menu-open.png"
menu="$E2E_DIR/menu-open.png"

e2e_click 214 385   # Help
e2e_until help help_shown || e2e_fail "no help screen with its banner"
[ "$(e2e_pixel "$SHOT" 5 55)" = 17171a ] || e2e_fail "no video frame below the banner"
[ "$(e2e_pixel "$SHOT" 305 100)" = 17171a ] || e2e_fail "the video frame is not 310 points wide"
[ "$(e2e_pixel "$SHOT" 315 100)" != 17171a ] || e2e_fail "the video frame is wider than 310 points"
[ "$(e2e_pixel "$SHOT" 5 230)" != 17171a ] || e2e_fail "the video frame is higher than 16:9"

e2e_click 100 100   # the video
e2e_until video opened || e2e_fail "a click on the video opened nothing"
[ "$(cat "$E2E_DIR/opened")" = "https://www.youtube.com/embed/abc123" ] \
  || e2e_fail "a click on the video opened '$(cat "$E2E_DIR/opened")'"

e2e_click 160 456   # Close
e2e_until after same_as "$menu" \
  || e2e_fail "the screen after the help differs from before it: $(compare -metric AE "$menu" "$SHOT" null: 2>&1)"
e2e_stop_app
echo "ok"
