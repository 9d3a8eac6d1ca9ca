#!/usr/bin/env bash
# The advertisements in a real window: the full-screen advertisement 5 s after launch with its
# own close control, then the banner sliding in after 10 s; a click on the banner opens its
# address in the browser (a stand-in xdg-open records it), and its close button removes it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/shell_lib.sh"

# The advertisements as they come out of the box.
rm -f "$XDG_CONFIG_HOME/glassgauge/Info.json"

# A stand-in browser launcher that only notes what it was asked to open.
mkdir -p "$E2E_DIR/bin"
cat >"$E2E_DIR/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" >>"$E2E_DIR/opened"
SCRIPT
chmod +x "$E2E_DIR/bin/xdg-open"
export PATH="$E2E_DIR/bin:$PATH"

# Milliseconds since `started`, taken just before the app starts: the app's clock is never ahead.
elapsed() { echo $(($(date +%s%3N) - started)); }
# Waits until `ms` milliseconds have passed since then. The advertisements' own delays are what
# is tested here, so this waits out time itself rather than for something on the screen.
at() {
  local wait=$(($1 - $(elapsed)))
  if [ "$wait" -gt 0 ]; then sleep "$((wait / 1000)).$(printf '%03d' $((wait % 1000)))"; fi
}

e2e_start_xvfb
started=$(date +%s%3N)
# 320 x 480 points at 1 pixel per point.
e2e_start_app --size 320x480 --scale 1 --idiom phone

# Whether the last screenshot was finished within `ms` of the start: only then does a look for
# something that must not show yet tell anything on a machine slowed down.
taken_before() { [ "$(elapsed)" -lt "$1" ]; }

at 3000
shot=$(e2e_shot early)
if taken_before 5000; then
  [ "$(e2e_pixel "$shot" 4 4)" = 00a0ff ] || e2e_fail "something covers the top of the tool before any advertisement"
fi

# Checks on $SHOT in the 320 x 480 portrait window.
dimmed() { [ "$(e2e_pixel "$SHOT" 5 5)" != 00a0ff ] && [ "$(e2e_pixel "$SHOT" 160 20)" != 00a0ff ]; }
undimmed() { [ "$(e2e_pixel "$SHOT" 5 5)" = 00a0ff ]; }
no_banner() { [ "$(e2e_pixel "$SHOT" 4 4)" = 00a0ff ]; }
opened() { [ -s "$E2E_DIR/opened" ]; }

at 4800
shot=$(e2e_shot before-full-screen)
if taken_before 5000; then
  [ "$(e2e_pixel "$shot" 5 5)" = 00a0ff ] || e2e_fail "the screen is dimmed before 5 s"
fi
e2e_until full-screen dimmed || e2e_fail "no full-screen advertisement after 5 s"
e2e_click 279 61   # its close control, at the artwork's top right corner
e2e_until full-screen-closed undimmed || e2e_fail "the full-screen advertisement did not close"
if taken_before 10000; then no_banner || e2e_fail "a banner shows before 10 s"; fi

at 9800
# Screenshots through the slide: the first that shows the banner comes after 10 s, then at least
# one with the banner on its way (moved and faded in part), then the banner in place. The slide
# lasts a second: when screenshots come further apart than that, none need fall within it.
first="" between=0 n=0 last_clear=0
while :; do
  n=$((n + 1))
  shot_start=$(elapsed)
  shot=$(e2e_shot "slide-$n")
  top=$(e2e_pixel "$shot" 4 4)
  if [ "$top" != 00a0ff ] && [ -z "$first" ]; then first=$(elapsed); fi
  [ -z "$first" ] && last_clear=$shot_start
  [ "$top" = 0a3d5c ] && [ "$(e2e_pixel "$shot" 4 46)" = 0a3d5c ] && break
  [ -n "$first" ] && between=$((between + 1))
  [ "$(elapsed)" -lt 30000 ] || e2e_fail "the banner was not in place 30 s after launch"
  sleep 0.05   # the pace of the screenshots
done
[ -n "$first" ] && [ "$first" -ge 10000 ] || e2e_fail "the banner showed before 10 s (at $first ms)"
[ "$between" -ge 1 ] || [ $(($(elapsed) - last_clear)) -gt 1000 ] \
  || e2e_fail "the banner appeared at once instead of sliding in"

close_shown() { [ "$(e2e_pixel "$SHOT" 307 12)" != 0a3d5c ]; }
e2e_until banner close_shown || e2e_fail "no close button at the banner's right end"
[ "$(e2e_pixel "$SHOT" 4 4)" = 0a3d5c ] || e2e_fail "no banner along the top after its slide"
[ "$(e2e_pixel "$SHOT" 4 54)" = 00a0ff ] || e2e_fail "the banner is more than 50 points high"
[ "$(e2e_pixel "$SHOT" 280 12)" = 0a3d5c ] || e2e_fail "the close button is wider than 24 points"

e2e_click 200 25   # on the advertisement
e2e_until clicked opened || e2e_fail "a click on the banner opened nothing"
[ "$(cat "$E2E_DIR/opened")" = "https://example.org/glassgauge" ] \
  || e2e_fail "a click on the banner opened '$(cat "$E2E_DIR/opened")'"

e2e_click 307 12   # its close button
e2e_until closed no_banner || e2e_fail "the close button did not remove the banner"
# Nothing shows that a browser did not start: this gives one the close button should not have
# started time to make its note. On a slow machine it may come too late to be seen, never falsely.
sleep 0.3
[ "$(wc -l <"$E2E_DIR/opened")" -eq 1 ] || e2e_fail "the close button also opened the browser"
e2e_stop_app
echo "ok"
