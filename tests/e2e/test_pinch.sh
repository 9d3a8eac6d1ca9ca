#!/usr/bin/env bash
# The circle and the bolt in a real window, pinched with the mouse: the wheel (each notch away
# spreads two fingers 10 points wider, each notch back closes them; the pinch ends once the wheel
# rests), then Ctrl with a left drag (the pointer carries one finger and its twin mirrors it about
# the press point). The figure's size follows the change of finger distance point for point, from
# what the previous pinch left; a plain drag moves the figure. Sizes are read from the pixels of
# the dashed outline, and each label is looked for where the figure puts it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/shell_lib.sh"

# The smallest box holding every bright pixel (a red channel of at least half: the white lines,
# labels and borders on the blue background) in the rectangle X Y W H of FILE, as "LEFT TOP
# RIGHT BOTTOM" in window pixels, or "none".
bright_box() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- 2>/dev/null \
    | awk -F'[,:() ]+' -v x0="$2" -v y0="$3" 'NR > 1 && $3 >= 128 {
        if (n++ == 0) { l = r = $1; t = b = $2 }
        if ($1 < l) l = $1; if ($1 > r) r = $1; if ($2 < t) t = $2; if ($2 > b) b = $2 }
      END { if (n) print l + x0, t + y0, r + x0, b + y0; else print "none" }'
}

# Whether a bordered label of W x H points centred at (X, Y) (fractions allowed) is on $SHOT: each
# of its four border lines is a solid bright line across the middle half of that side, within
# 2 pixels of where it belongs, and there is text inside the border.
label_at() {
  local crop
  crop=$(awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" 'BEGIN {
    printf "%d %d %d %d", x - w / 2 - 3, y - h / 2 - 3, w + 6, h + 6 }')
  set -- $crop "$@"
  convert "$SHOT" -crop "$3x$4+$1+$2" +repage -depth 8 txt:- 2>/dev/null \
    | awk -F'[,:() ]+' -v x0="$1" -v y0="$2" -v x="$5" -v y="$6" -v w="$7" -v h="$8" '
      NR > 1 {
        px = $1 + x0; py = $2 + y0
        if ($3 < 128) next
        if (px >= x - w / 4 && px <= x + w / 4) row[py]++
        if (py >= y - h / 4 && py <= y + h / 4) col[px]++
      }
      # A solid line among the rows (or columns) from..to, each needing n bright pixels.
      function solid(a, from, to, n,   i) {
        for (i = int(from); i <= to; i++) if (a[i] >= n) return 1
        return 0
      }
      END {
        nr = int(w / 2) - 1; nc = int(h / 2) - 1
        exit !(solid(row, y - h / 2 - 2, y - h / 2 + 2, nr) && solid(row, y + h / 2 - 3, y + h / 2 + 1, nr) \
               && solid(col, x - w / 2 - 2, x - w / 2 + 2, nc) && solid(col, x + w / 2 - 3, x + w / 2 + 1, nc))
      }' || return 1
  [ "$(e2e_count "$SHOT" $(($1 + 8)) $(($2 + 8)) $(($3 - 16)) $(($4 - 16)) ffffff)" -gt 25 ]
}

# The outline on $SHOT is centred on column CX with radius R (to a pixel), measured across the
# rows about CY where the circle and the hexagon both reach furthest left and right.
MEASURED=""
outline_is() {
  local cx=$1 cy=$2 r=$3 span status=0
  span=$(bright_box "$SHOT" 0 $((cy - 3)) 480 7)
  MEASURED="no outline"
  [ "$span" != none ] || return 1
  span=$(cut -d' ' -f1,3 <<<"$span")
  # The span covers half the 2-point line width beyond the radius on either side.
  MEASURED=$(awk -v s="$span" -v cx="$cx" -v r="$r" 'BEGIN {
    split(s, e, " "); c = (e[1] + e[2] + 1) / 2; half = (e[2] - e[1] + 1) / 2 - 1
    printf "centre %.1f and radius %.1f (columns %d to %d)", c, half, e[1], e[2]
    exit !((c - cx) ^ 2 <= 1 && (half - r) ^ 2 <= 1)
  }') || status=$?
  return $status
}

# Radius label upper right, diameter upper left, circumference below, as the circle places them:
# the upper two along a ray about 58 degrees above the horizontal.
circle_is() {
  outline_is "$@" || return 1
  local cx=$1 cy=$2 r=$3 a b
  a=$(awk -v r="$r" 'BEGIN { print cos(45) * (r + 5) + 40 }')
  b=$(awk -v r="$r" 'BEGIN { print sin(45) * (r + 5) + 25 }')
  label_at "$(awk -v c="$cx" -v a="$a" 'BEGIN { print c + a }')" "$(awk -v c="$cy" -v b="$b" 'BEGIN { print c - b }')" 90 30 \
    && label_at "$(awk -v c="$cx" -v a="$a" 'BEGIN { print c - a }')" "$(awk -v c="$cy" -v b="$b" 'BEGIN { print c - b }')" 90 30 \
    && label_at "$cx" $((cy + r + 30)) 90 30
}

# Millimetres upper right and inches upper left, each 50 points out and 28 up from the upper
# corners of the hexagon, which lie half a radius to either side and 0.866 radii up.
bolt_is() {
  outline_is "$@" || return 1
  local cx=$1 cy=$2 r=$3 y
  y=$(awk -v c="$cy" -v r="$r" 'BEGIN { print c - r * 0.8660254 - 28 }')
  label_at "$(awk -v c="$cx" -v r="$r" 'BEGIN { print c + r / 2 + 50 }')" "$y" 70 30 \
    && label_at "$(awk -v c="$cx" -v r="$r" 'BEGIN { print c - r / 2 - 50 }')" "$y" 70 30
}

# Waits for FIGURE_IS CX CY R to hold on the screen, or fails with what was measured. Each
# screen that passed is kept as step-N.png for a look with E2E_KEEP=1.
STEP=0
expect() {
  local what=$1
  shift
  e2e_until figure "$FIGURE_IS" "$@" || e2e_fail "$what: wanted centre $1 and radius $3 at row $2, measured $MEASURED"
  STEP=$((STEP + 1))
  cp "$SHOT" "$E2E_DIR/step-$STEP.png"
}

# Notches a little apart, as a hand turns the wheel (the pause paces the input).
wheel() {
  local button=$1 n=$2 i
  for i in $(seq "$n"); do
    xdotool click "$button"
    sleep 0.05
  done
}

# Ctrl held, the left button pressed at (X, Y), moved DX points across in steps and released
# (the pauses pace the input).
ctrl_drag() {
  local x=$1 y=$2 dx=$3 i
  xdotool mousemove --window "$WID" "$x" "$y" keydown ctrl mousedown 1
  for i in 1 2 3 4 5; do
    xdotool mousemove --window "$WID" $((x + dx * i / 5)) "$y"
    sleep 0.02
  done
  xdotool mouseup 1 keyup ctrl
}

# One figure through the mouse's pinches and a drag, starting centred with radius 40; the
# sizes keep the labels clear of the menu button.
pinch_and_drag() {
  local tool=$1
  expect "$tool at the start" 240 160 40

  xdotool mousemove --window "$WID" 240 160
  wheel 4 3
  expect "$tool after three notches away" 240 160 70
  # The wheel rests: after 0.3 s without a notch the app ends this pinch and its size stays.
  # The rest itself is under test, so the script waits out that time.
  sleep 0.5
  wheel 5 2
  expect "$tool after two notches back, from the size the first left" 240 160 50
  sleep 0.5   # the wheel rests again before the Ctrl-drags

  # The press point is the middle of the pinch, here off the figure's centre, which stays put.
  # Each point the pointer moves changes the finger distance by two.
  ctrl_drag 220 140 8
  expect "$tool after a Ctrl-drag 8 points right" 240 160 66
  ctrl_drag 220 140 -10
  expect "$tool after a Ctrl-drag 10 points left" 240 160 46

  # No finger is left down after the pinches: one finger drags the whole figure.
  e2e_drag 240 160 300 140
  expect "$tool after a drag by (60, -20)" 300 140 46
}

e2e_start_xvfb
# 480 x 320 points at 1 pixel per point: the figures start centred at (240, 160).
e2e_start_app --size 480x320 --scale 1 --idiom phone
e2e_until start line_shown || e2e_fail "no line tool at the start"

choose_tool 41 84   # Circle
FIGURE_IS=circle_is
pinch_and_drag circle

choose_tool 112 84   # Bolt
FIGURE_IS=bolt_is
pinch_and_drag bolt

e2e_stop_app
echo "ok"
