#!/usr/bin/env bash
# Redraws the PNG artwork in resources/ from scripts/draw-art.cpp.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
g++ -std=c++20 -O1 -Wall -Wextra -Werror scripts/draw-art.cpp -o "$out/draw-art" \
  $(pkg-config --cflags --libs cairo pangocairo)
mkdir -p resources/ads
for px in 32 48 64 128 256; do mkdir -p "resources/linux/icons/hicolor/${px}x${px}/apps"; done
"$out/draw-art" resources
