#!/usr/bin/env bash
# Odd things in the config folder, with the real binary: a named pipe at the settings file or at
# Info.json neither blocks the launch nor is replaced, and a settings file nested 100000 deep is
# kept aside while the app starts from the first-run values and saves a small file.
source "$(dirname "$0")/lib.sh"

CONF="$XDG_CONFIG_HOME/glassgauge"
SETTINGS="$CONF/defaults.json"

# Renders a snapshot in bounded time; the app's stderr goes to $E2E_DIR/NAME.log.
snapshot() {
  local name=$1 status=0
  shift
  timeout 60 "$APP" --snapshot "$E2E_DIR/$name.png" --size 320x480 --idiom phone "$@" \
    >"$E2E_DIR/$name.log" 2>&1 || status=$?
  [ "$status" -ne 124 ] || e2e_fail "$name: the app did not finish within 60 s"
  [ "$status" -eq 0 ] || { cat "$E2E_DIR/$name.log" >&2; e2e_fail "$name: the app exited with $status"; }
  [ -s "$E2E_DIR/$name.png" ] || e2e_fail "$name: no snapshot"
}
# The first run's picture: the first colour scheme's background at a corner.
first_run_picture() { [ "$(e2e_pixel "$E2E_DIR/$1.png" 5 5)" = 00a0ff ] || e2e_fail "$1: not the first-run screen"; }
only_in_folder() {
  local have
  have=$(cd "$CONF" && ls -A | grep -v '^Info\.json$' | tr '\n' ' ')
  [ "$have" = "$* " ] || e2e_fail "the settings folder holds: $have"
}

# 1. A named pipe at the settings file: reported, left where it is, nothing saved over it.
mkfifo "$SETTINGS"
snapshot pipe
first_run_picture pipe
grep -q "the settings file '$SETTINGS' is a named pipe" "$E2E_DIR/pipe.log" || e2e_fail "pipe: not reported"
[ -p "$SETTINGS" ] || e2e_fail "pipe: the named pipe was replaced"
only_in_folder defaults.json
rm "$SETTINGS"

# 2. A valid file nested 100000 deep: kept aside whole, a fresh small file with the first-run values.
python3 - "$SETTINGS" <<'PY'
import sys
open(sys.argv[1], "w").write('{"firstRun": "NO", "lineWidth": 4, "deep": ' + "[" * 100000 + "]" * 100000 + "}")
PY
cp "$SETTINGS" "$E2E_DIR/deep.json"
snapshot deep
first_run_picture deep
grep -q "the settings file '$SETTINGS' nests 100001 levels deep" "$E2E_DIR/deep.log" || e2e_fail "deep: not reported"
aside=$(ls "$CONF" | grep '^defaults\.json\.corrupt-' || true)
[ "$(echo "$aside" | wc -w)" -eq 1 ] || e2e_fail "deep: set aside as '$aside'"
cmp -s "$CONF/$aside" "$E2E_DIR/deep.json" || e2e_fail "deep: the file kept aside differs from the original"
python3 - "$SETTINGS" <<'PY' || e2e_fail "deep: the saved settings are $(cat "$SETTINGS")"
import json, sys
d = json.load(open(sys.argv[1]))
want = {"firstRun": "NO", "buttonIndex": 0, "colorIndex": 0, "lineWidth": 2, "metric": 1}
sys.exit(0 if d == want else 1)
PY
[ "$(stat -c %s "$SETTINGS")" -lt 1000 ] || e2e_fail "deep: the saved file is $(stat -c %s "$SETTINGS") bytes"
# The next run reads that file as it is.
snapshot after-deep
[ -z "$(cat "$E2E_DIR/after-deep.log")" ] || e2e_fail "after-deep: $(cat "$E2E_DIR/after-deep.log")"
rm "$CONF/$aside"

# 3. A named pipe at Info.json, read when the full-screen advertisement is requested 5 s in.
rm "$CONF/Info.json"
mkfifo "$CONF/Info.json"
snapshot info-pipe --at 6
grep -q "ignoring $CONF/Info.json: it is a named pipe" "$E2E_DIR/info-pipe.log" || e2e_fail "info-pipe: not reported"
[ -p "$CONF/Info.json" ] || e2e_fail "info-pipe: Info.json was replaced"
echo "ok"
