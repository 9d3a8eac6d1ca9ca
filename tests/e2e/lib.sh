# Helpers for end-to-end tests: the real binary in a real X window under Xvfb, driven with
# xdotool and looked at with ImageMagick. Source it, then call the functions below.
#   APP=path/to/glassgauge (the test's $1)
#   e2e_start_xvfb               Xvfb on a display of its own (-displayfd), DISPLAY exported;
#                                E2E_SCREEN gives its size (default 1280x1024x24)
#   e2e_start_app ARGS...        starts the app, waits until its window is on screen, sets
#                                APP_PID and WID
#   e2e_stop_app [SIGNAL]        sends SIGTERM (or SIGNAL) and waits for the app to exit
#   e2e_shot NAME                screenshot of the window into $E2E_DIR/NAME.png, prints the path
#   e2e_pixel FILE X Y           the pixel's colour as RRGGBB
#   e2e_click X Y / e2e_drag X1 Y1 X2 Y2   mouse input in window pixels; they return once the
#                                input is sent, so a test waits for what it should change
#   e2e_wait CHECK...            runs CHECK until it succeeds, for up to $E2E_TIMEOUT seconds (20)
#   e2e_until NAME CHECK...      the same with a fresh screenshot NAME.png in $SHOT each time
#   e2e_fail MESSAGE             reports and exits 1
set -euo pipefail

APP=${APP:-${1:-}}
[ -x "$APP" ] || { echo "usage: $0 path/to/glassgauge" >&2; exit 2; }
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is not installed" >&2; exit 1; }
done

E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/glassgauge-e2e.XXXXXX")
export XDG_CONFIG_HOME="$E2E_DIR/config"
mkdir -p "$XDG_CONFIG_HOME"
# The advertisements arrive 5 s and 10 s after each activation and cover the screen: tests that
# are not about them run with them turned off. A test of the advertisements removes this file.
mkdir -p "$XDG_CONFIG_HOME/glassgauge"
printf '{ "BannerUnitID": "", "InterstitialUnitID": "" }\n' >"$XDG_CONFIG_HOME/glassgauge/Info.json"
XVFB_PID=""
APP_PID=""
WID=""

e2e_cleanup() {
  [ -n "$APP_PID" ] && kill -KILL "$APP_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  if [ "${E2E_KEEP:-0}" = 1 ]; then echo "e2e: kept $E2E_DIR" >&2; else rm -rf "$E2E_DIR"; fi
}
trap e2e_cleanup EXIT

e2e_fail() {
  echo "FAIL: $*" >&2
  [ -f "$E2E_DIR/app.log" ] && sed 's/^/app: /' "$E2E_DIR/app.log" >&2
  exit 1
}

# Polls rather than sleeping for a guess: a loaded machine only makes the test take longer. The
# limit is generous because only a failing test ever reaches it.
e2e_wait() {
  local deadline=$(($(date +%s%3N) + ${E2E_TIMEOUT:-20} * 1000))
  until "$@"; do
    [ "$(date +%s%3N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

e2e_until() {
  local name=$1
  shift
  e2e_wait e2e_shot_and_check "$name" "$@"
}
e2e_shot_and_check() {
  local name=$1
  shift
  SHOT=$(e2e_shot "$name") && "$@"
}

e2e_start_xvfb() {
  local fdfile="$E2E_DIR/display"
  : >"$fdfile"
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$fdfile" 2>"$E2E_DIR/xvfb.log" &
  XVFB_PID=$!
  e2e_wait test -s "$fdfile" || e2e_fail "Xvfb did not start"
  export DISPLAY=":$(tr -d '[:space:]' <"$fdfile")"
}

# Sets WID once the app's window is mapped and viewable, so that input and screenshots reach it.
e2e_window_shown() {
  kill -0 "$APP_PID" 2>/dev/null || e2e_fail "the app exited before showing its window"
  WID=$(xdotool search --onlyvisible --pid "$APP_PID" --name "Glass Gauge" 2>/dev/null | head -n1 || true)
  [ -n "$WID" ]
}

e2e_start_app() {
  "$APP" "$@" >>"$E2E_DIR/app.log" 2>&1 &
  APP_PID=$!
  WID=""
  e2e_wait e2e_window_shown || e2e_fail "no window appeared"
}

e2e_stop_app() {
  local sig=${1:-TERM}
  [ -n "$APP_PID" ] || return 0
  kill "-$sig" "$APP_PID" 2>/dev/null || true
  local status=0
  wait "$APP_PID" || status=$?
  APP_PID=""
  return $status
}

e2e_shot() {
  local file="$E2E_DIR/$1.png"
  import -window "$WID" "$file" 2>/dev/null || e2e_fail "cannot take a screenshot"
  echo "$file"
}

e2e_pixel() {
  convert "$1" -format "%[hex:u.p{$2,$3}]" info: 2>/dev/null | cut -c1-6 | tr "A-F" "a-f"
}

e2e_click() {
  xdotool mousemove --window "$WID" "$1" "$2" click 1
}

# A hand's drag, in ten moves a little apart (the pause paces the input; it waits for nothing).
e2e_drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4 steps=10 i
  xdotool mousemove --window "$WID" "$x1" "$y1" mousedown 1
  for i in $(seq 1 $steps); do
    xdotool mousemove --window "$WID" $((x1 + (x2 - x1) * i / steps)) $((y1 + (y2 - y1) * i / steps))
    sleep 0.02
  done
  xdotool mouseup 1
}
