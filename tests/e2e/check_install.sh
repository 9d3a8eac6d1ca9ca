#!/usr/bin/env bash
# Builds the app as a distribution would (plain Release flags, no test libraries), installs it to
# a temporary prefix, validates the desktop entry, icon and man page, removes the copied source
# and build trees, moves the prefix, and renders snapshots from the installed binary. They must
# match the build tree's binary pixel for pixel, and must change when the resources are missing.
#   tests/e2e/check_install.sh path/to/build-tree/glassgauge
# Not a ctest test: it builds the app once more, with every core (or $GG_JOBS jobs).
set -euo pipefail

REF=${1:-}
[ -x "$REF" ] || { echo "usage: $0 path/to/build-tree/glassgauge" >&2; exit 2; }
REF=$(realpath "$REF")
SRC=$(realpath "$(dirname "$0")/../..")
for tool in cmake desktop-file-validate compare identify groff; do
  command -v "$tool" >/dev/null || { echo "install check: $tool is not installed" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/glassgauge-install.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "== install check: build in $WORK"
mkdir "$WORK/src"
tar -C "$SRC" --exclude=./build --exclude=./.git -cf - . | tar -C "$WORK/src" -xf -
cmake -S "$WORK/src" -B "$WORK/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_PREFIX="$WORK/prefix" >"$WORK/configure.log" 2>&1 \
  || { cat "$WORK/configure.log" >&2; fail "configure"; }
# Without tests neither GoogleTest nor Google Benchmark may be looked for.
! grep -Eq '^(GTest_DIR|GTEST_|benchmark_DIR)' "$WORK/build/CMakeCache.txt" || fail "the app's build looked for a test library"
cmake --build "$WORK/build" --target glassgauge -j"${GG_JOBS:-$(nproc)}" >"$WORK/build.log" 2>&1 \
  || { cat "$WORK/build.log" >&2; fail "build"; }
cmake --install "$WORK/build" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log" >&2; fail "install"; }

P="$WORK/prefix"
for f in bin/glassgauge share/glassgauge/ViewController_iPad.json share/glassgauge/ViewController_iPhone.json \
  share/glassgauge/HelpViewController.json share/glassgauge/Info.json share/glassgauge/closeButton.png \
  share/glassgauge/ads/inventory.json share/applications/glassgauge.desktop \
  share/icons/hicolor/48x48/apps/glassgauge.png share/icons/hicolor/256x256/apps/glassgauge.png \
  share/man/man1/glassgauge.1; do
  [ -e "$P/$f" ] || fail "not installed: $f"
done
[ ! -e "$P/share/glassgauge/linux" ] || fail "the desktop files were installed among the resources"

desktop-file-validate "$P/share/applications/glassgauge.desktop" || fail "desktop entry"
entry="$P/share/applications/glassgauge.desktop"
grep -qx 'Icon=glassgauge' "$entry" || fail "the desktop entry names another icon"
grep -q '^Categories=.*Utility;' "$entry" || fail "the desktop entry is not in Utility"
grep -q '^Comment=.' "$entry" || fail "the desktop entry has no Comment"
[ "$(identify -format '%wx%h' "$P/share/icons/hicolor/48x48/apps/glassgauge.png")" = 48x48 ] \
  || fail "the 48x48 icon is another size"

page=$(groff -man -Tascii -P-cbou -ww -rLL=100n "$P/share/man/man1/glassgauge.1" 2>"$WORK/man.err")
[ ! -s "$WORK/man.err" ] || { cat "$WORK/man.err" >&2; fail "man page warnings"; }
for word in OPTIONS CONTROLS FILES ENVIRONMENT --display-dpi --snapshot Ctrl defaults.json \
  GLASSGAUGE_DISPLAY_DPI GLASSGAUGE_RESOURCES; do
  grep -q -- "$word" <<<"$page" || fail "the man page does not mention $word"
done

# Out of reach of the source tree: gone, and the prefix moved elsewhere.
rm -rf "$WORK/src" "$WORK/build"
mv "$WORK/prefix" "$WORK/moved"

# The desktop's way in: the entry's Exec line, on a PATH that the prefix's bin/ has joined, names
# the installed binary, and that is the one the checks below run.
exec_line=$(sed -n 's/^Exec=//p' "$WORK/moved/share/applications/glassgauge.desktop" | sed 's/ *%[fFuUdDnNickvm]//g')
BIN=$(PATH="$WORK/moved/bin:/usr/bin:/bin" command -v "${exec_line%% *}") \
  || fail "the desktop entry's Exec line names no program on the PATH: $exec_line"
[ "$BIN" = "$WORK/moved/bin/glassgauge" ] || fail "the desktop entry's Exec line starts $BIN"

help=$(cd / && env -u GLASSGAUGE_RESOURCES "$BIN" --help) || fail "--help"
for word in wheel Ctrl defaults.json GLASSGAUGE_DISPLAY_DPI GLASSGAUGE_RESOURCES; do
  grep -q -- "$word" <<<"$help" || fail "--help does not mention $word"
done

# At 6 s the house interstitial (an image from the resources) covers the main screen.
mkdir -p "$WORK/config"
snap() { # BINARY OUT [ENV...]
  local bin=$1 out=$2
  shift 2
  (cd / && env -u GLASSGAUGE_RESOURCES -u DISPLAY XDG_CONFIG_HOME="$WORK/config" "$@" \
    "$bin" --size 480x640 --scale 1 --at 6 --snapshot "$out") >>"$WORK/app.log" 2>&1
}
snap "$BIN" "$WORK/installed.png" || { cat "$WORK/app.log" >&2; fail "the installed binary's --snapshot"; }
snap "$REF" "$WORK/reference.png" || { cat "$WORK/app.log" >&2; fail "the reference --snapshot"; }
differ=$(compare -metric AE "$WORK/installed.png" "$WORK/reference.png" null: 2>&1 || true)
[ "${differ%% *}" = 0 ] || fail "the installed binary's snapshot differs from the build tree's in $differ pixels"
snap "$BIN" "$WORK/bare.png" GLASSGAUGE_RESOURCES="$WORK/none" || true
if [ -f "$WORK/bare.png" ]; then
  differ=$(compare -metric AE "$WORK/installed.png" "$WORK/bare.png" null: 2>&1 || true)
  [ "${differ%% *}" != 0 ] || fail "the snapshot does not depend on the resources"
fi
[ -z "${GLASSGAUGE_INSTALL_PNG:-}" ] || cp "$WORK/installed.png" "$GLASSGAUGE_INSTALL_PNG"
echo "ok"
