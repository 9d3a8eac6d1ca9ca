# Helpers for the main screen's end-to-end tests, on top of lib.sh.
#   e2e_count FILE X Y W H RRGGBB   how many pixels close to that colour lie in the rectangle
#   e2e_key KEY...                  key presses to the app's window (xdotool key names)
#   e2e_settings                    the settings file's contents
#   choose_tool X Y                 opens the menu, clicks (X, Y) of its panel, closes the menu
# The phone layout at 480 x 320 points, 1 pixel per point, after the first layout pass:
# the menu button is centred at (240, 296), and the open panel's options view starts at
# (128, 37), so a button at (x, y, w, h) in the panel is clicked at (128 + x + w/2, 37 + y + h/2).

e2e_count() {
  local n
  n=$(convert "$1" -crop "$4x$5+$2+$3" +repage -fuzz 12% -fill black +opaque "#$6" -fill white -opaque "#$6" \
        -colorspace gray -format "%[fx:mean*w*h]" info: 2>/dev/null) || n=0
  printf "%.0f\n" "$n"
}

e2e_key() {
  xdotool mousemove --window "$WID" 5 5
  xdotool key --delay 50 "$@"
  sleep 0.15
}

e2e_settings() {
  cat "$XDG_CONFIG_HOME/glassgauge/defaults.json" 2>/dev/null || true
}

SHELL_MENU_X=240; SHELL_MENU_Y=296
panel_click() { e2e_click $((128 + $1)) $((37 + $2)); }
click_circle() { panel_click 41 84; }
click_line() { panel_click 41 42; }
click_width() { panel_click 58 146; }
click_color() { panel_click 166 146; }

# Takes screenshots NAME.png until CHECK... succeeds on $SHOT (the latest one), for up to 5 s,
# so that a slow machine only waits longer.
e2e_until() {
  local name=$1 i
  shift
  for i in $(seq 50); do
    SHOT=$(e2e_shot "$name")
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Checks on $SHOT in the 480 x 320 landscape-shaped window.
line_shown() { [ "$(e2e_count "$SHOT" 280 140 40 40 ffff00)" -gt 3 ]; }
no_line() { [ "$(e2e_count "$SHOT" 0 0 480 320 ffff00)" -eq 0 ]; }
circle_shown() {
  no_line && [ "$(e2e_count "$SHOT" 276 140 8 40 ffffff)" -gt 10 ] \
    && [ "$(e2e_count "$SHOT" 196 140 8 40 ffffff)" -gt 10 ]
}
menu_open() { [ "$(e2e_count "$SHOT" 300 240 40 15 00a0ff)" -eq 0 ]; }
menu_closed() { [ "$(e2e_count "$SHOT" 300 240 40 15 00a0ff)" -gt 0 ]; }

# The panel at its full size after its opening animation, which overshoots and settles.
panel_settled() { [ "$(e2e_pixel "$SHOT" 128 150)" = f3fbff ] && [ "$(e2e_pixel "$SHOT" 127 150)" = 00a0ff ]; }
# The same picture as the screenshot before: nothing is moving any more.
SHELL_PREVIOUS=""
screen_still() {
  local same=1
  if [ -n "$SHELL_PREVIOUS" ]; then
    same=$(compare -metric AE "$SHELL_PREVIOUS" "$SHOT" null: 2>&1 || true)
    same=${same%% *}
  fi
  SHELL_PREVIOUS="$E2E_DIR/previous.png"
  cp "$SHOT" "$SHELL_PREVIOUS"
  [ "$same" = 0 ]
}
# Opens the menu, chooses the tool at (X, Y) of the panel, closes the menu and waits until the
# panel has gone: a click on the menu button while it still fades out would close it again.
choose_tool() {
  e2e_click $SHELL_MENU_X $SHELL_MENU_Y
  e2e_until menu panel_settled || e2e_fail "the menu did not open"
  panel_click "$1" "$2"
  e2e_click $SHELL_MENU_X $SHELL_MENU_Y
  SHELL_PREVIOUS=""
  e2e_until closing screen_still || e2e_fail "the screen did not come to rest after the menu closed"
}
