#!/usr/bin/env bash
# The help screen in a real window: the menu's help button opens it with the video frame under
# its banner, a click on the video opens its address in the browser (a stand-in xdg-open records
# it), and its close button returns to the tool as it was.
source "$(dirname "$0")/lib.sh"

mkdir -p "$E2E_DIR/bin" "$XDG_CONFIG_HOME/glassgauge"
cat >"$E2E_DIR/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" >>"$E2E_DIR/opened"
SCRIPT
chmod +x "$E2E_DIR/bin/xdg-open"
export PATH="$E2E_DIR/bin:$PATH"
# No full-screen advertisement over the screen; the help video of the user's own choice.
cat >"$XDG_CONFIG_HOME/glassgauge/Info.json" <<'JSON'
{ "InterstitialUnitID": "", "HelpVideoURL": "https://www.youtube.com/embed/abc123" }
JSON

e2e_start_xvfb
# 320 x 480 points at 1 pixel per point: the menu button at (160, 456), the menu above it.
e2e_start_app --size 320x480 --scale 1 --idiom phone
sleep 0.8
e2e_click 160 456
sleep 0.6
menu=$(e2e_shot menu)
[ "$(e2e_pixel "$menu" 214 385)" != 00a0ff ] || e2e_fail "the menu did not open"

e2e_click 214 385   # Help
sleep 0.8
help=$(e2e_shot help)
[ "$(e2e_pixel "$help" 4 4)" = 0a3d5c ] || e2e_fail "no banner along the top of the help screen"
[ "$(e2e_pixel "$help" 5 55)" = 17171a ] || e2e_fail "no video frame below the banner"
[ "$(e2e_pixel "$help" 305 100)" = 17171a ] || e2e_fail "the video frame is not 310 points wide"
[ "$(e2e_pixel "$help" 315 100)" != 17171a ] || e2e_fail "the video frame is wider than 310 points"
[ "$(e2e_pixel "$help" 5 230)" != 17171a ] || e2e_fail "the video frame is higher than 16:9"

e2e_click 100 100   # the video
[ "$(cat "$E2E_DIR/opened" 2>/dev/null)" = "https://www.youtube.com/embed/abc123" ] \
  || e2e_fail "a click on the video did not open its address: '$(cat "$E2E_DIR/opened" 2>/dev/null)'"

e2e_click 160 456   # Close
sleep 0.8
after=$(e2e_shot after)
diff_pixels=$(compare -metric AE "$menu" "$after" null: 2>&1 || true)
[ "${diff_pixels%% *}" = 0 ] || e2e_fail "the screen after the help differs from before it in $diff_pixels pixels"
e2e_stop_app
echo "ok"
