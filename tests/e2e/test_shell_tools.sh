#!/usr/bin/env bash
# The triangle and the square come from the menu in a real window: each shows its handle discs
# where its first figure puts them, and none where the other one's would be.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/shell_lib.sh"

# Checks on $SHOT in the 480 x 320 window, whose tools are centred on (240, 160).
# A selected handle is a 30-point disc of white at 0.6 over the blue background; a few pixels
# of that colour elsewhere are the edges of white text.
disc_at() { [ "$(e2e_count "$SHOT" $(($1 - 10)) $(($2 - 10)) 20 20 99d9ff)" -gt 250 ]; }
no_disc_at() { [ "$(e2e_count "$SHOT" $(($1 - 15)) $(($2 - 15)) 30 30 99d9ff)" -lt 100 ]; }
# A 250-point base 125 points below the centre, the apex 125 points above it.
triangle_shown() {
  disc_at 115 285 && disc_at 365 285 && disc_at 240 35 \
    && no_disc_at 140 60 && no_disc_at 340 60 && no_disc_at 340 260
}
# A 200-point square about the centre.
square_shown() {
  disc_at 140 60 && disc_at 340 60 && disc_at 340 260 && disc_at 140 260 \
    && no_disc_at 240 35 && no_disc_at 365 285
}
e2e_start_xvfb
e2e_start_app --size 480x320 --scale 1 --idiom phone
e2e_until start line_shown || e2e_fail "no line tool at the start"
no_disc_at 240 35 && no_disc_at 140 60 || e2e_fail "handle discs before any tool was chosen"

choose_tool 112 42   # Triangle
e2e_until triangle triangle_shown || e2e_fail "no triangle handles once the menu closed"
choose_tool 183 42   # Square
e2e_until square square_shown || e2e_fail "no square handles once the menu closed"
e2e_stop_app
echo "ok"
