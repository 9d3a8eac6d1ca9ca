# Helpers for the main screen's end-to-end tests, on top of lib.sh.
#   e2e_count FILE X Y W H RRGGBB   how many pixels close to that colour lie in the rectangle
#   e2e_key KEY...                  key presses to the app's window (xdotool key names)
#   e2e_settings                    the settings file's contents
#   open_menu / close_menu          a click on the menu button, and the wait until its panel rests
#   choose_tool X Y                 opens the menu, clicks (X, Y) of its panel, closes the menu
#   screen_still / region_changed   checks for e2e_until: nothing moves; a part of the screen changed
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

# Checks on $SHOT in the 480 x 320 landscape-shaped window.
line_shown() { [ "$(e2e_count "$SHOT" 280 140 40 40 ffff00)" -gt 3 ]; }
no_line() { [ "$(e2e_count "$SHOT" 0 0 480 320 ffff00)" -eq 0 ]; }
circle_shown() {
  no_line && [ "$(e2e_count "$SHOT" 276 140 8 40 ffffff)" -gt 10 ] \
    && [ "$(e2e_count "$SHOT" 196 140 8 40 ffffff)" -gt 10 ]
}
menu_open() { [ "$(e2e_count "$SHOT" 300 240 40 15 00a0ff)" -eq 0 ]; }
menu_closed() { [ "$(e2e_count "$SHOT" 300 240 40 15 00a0ff)" -gt 0 ]; }

# The panel at its full size (which its opening animation, swelling past it, also passes on the
# way), and the panel at rest there: a click lands where the panel shows its button. Its whitish
# fill (white at 0.95) starts at x = 128, on the background of any colour scheme.
panel_at_full_size() {
  [ "$(e2e_count "$SHOT" 128 150 1 1 ffffff)" = 1 ] && [ "$(e2e_count "$SHOT" 127 150 1 1 ffffff)" = 0 ]
}
panel_settled() { panel_at_full_size && screen_still; }
# The panel gone again, its closing animation over: the fill no longer covers its lower right,
# where no tool draws much white.
panel_gone() { [ "$(e2e_count "$SHOT" 300 240 40 15 ffffff)" -lt 100 ] && screen_still; }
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
# Whether the rectangle X Y W H of $SHOT differs from the same rectangle of FILE: the sign that
# an input which changes only that part has been handled.
region_changed() { # FILE X Y W H
  local crop="$4x$5+$2+$3"
  [ "$(convert "$SHOT" -crop "$crop" +repage rgb:- 2>/dev/null | md5sum)" \
    != "$(convert "$1" -crop "$crop" +repage rgb:- 2>/dev/null | md5sum)" ]
}
# Opens the menu and waits until its panel is at rest.
open_menu() {
  e2e_click $SHELL_MENU_X $SHELL_MENU_Y
  SHELL_PREVIOUS=""
  e2e_until menu panel_settled || e2e_fail "the menu did not open"
}
# Closes the menu and waits until the panel has gone: a click on the menu button while it still
# fades out would close it again.
close_menu() {
  e2e_click $SHELL_MENU_X $SHELL_MENU_Y
  SHELL_PREVIOUS=""
  e2e_until closing panel_gone || e2e_fail "the menu did not close"
}
# Opens the menu, chooses the tool at (X, Y) of the panel and closes the menu.
choose_tool() {
  open_menu
  panel_click "$1" "$2"
  close_menu
}
