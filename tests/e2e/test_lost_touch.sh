#!/usr/bin/env bash
# A drag whose button release never reaches the window (the window is unmapped while the
# button is down) leaves nothing stuck: the handle stays where the drag put it, and the next
# drag moves it from there, with no jump.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/shell_lib.sh"

# The middle of the right handle's yellow cross on $SHOT as "X Y", or "none": the left handle
# stays near x = 100, the right one moves to the right of x = 170.
handle_at() {
  convert "$SHOT" -fuzz 12% -fill black +opaque "#ffff00" -fill white -opaque "#ffff00" -depth 8 txt:- 2>/dev/null \
    | awk -F'[,:() ]+' 'NR > 1 && $3 == 255 && $1 >= 170 { x += $1; y += $2; n++ }
        END { if (n) printf "%d %d\n", x / n + 0.5, y / n + 0.5; else print "none" }'
}
handle_is() { [ "$(handle_at)" = "$1" ]; }

e2e_start_xvfb
# 320 x 480 points at 1 pixel per point: the line's selected (right) handle starts at (220, 240).
e2e_start_app --size 320x480 --scale 1 --idiom phone
e2e_until start handle_is "220 240" || e2e_fail "the handle is at $(handle_at), not (220, 240)"

# The pauses between moves pace the input as a hand would; they wait for nothing.
xdotool mousemove --window "$WID" 100 100 mousedown 1
for x in 110 120 130; do xdotool mousemove --window "$WID" $x 100; sleep 0.05; done
e2e_until dragged handle_is "250 240" || e2e_fail "the drag put the handle at $(handle_at)"
# The window goes away with the button down, and the release goes elsewhere.
xdotool windowunmap --sync "$WID"
xdotool mouseup 1
xdotool windowmap --sync "$WID"
e2e_until back handle_is "250 240" || e2e_fail "after the window came back the handle is at $(handle_at)"

# SDL still holds the button as down and passes on no press of it: the app begins the drag at
# the first motion it sees with the button held, which is the pointer's arrival at (50, 50) or
# the step to (51, 50), whichever it handles after the press. Either way the drag moves the handle
# by 9 or 10 points.
xdotool mousemove --window "$WID" 50 50
xdotool mousedown 1
# A press shows nothing of its own, so this look may come before the app has seen it; the drag
# below tells a jump for sure.
e2e_until pressed handle_is "250 240" || e2e_fail "the next press moved the handle to $(handle_at)"
for x in 51 55 60; do xdotool mousemove --window "$WID" $x 50; sleep 0.05; done
xdotool mouseup 1
moved_on() { handle_is "260 240" || handle_is "259 240"; }
e2e_until moved moved_on || e2e_fail "the next drag put the handle at $(handle_at), not (260, 240)"
e2e_stop_app
echo "ok"
