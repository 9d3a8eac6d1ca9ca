#!/usr/bin/env bash
# Installs the Debian packages Glass Gauge builds, runs and is tested with. Safe to run again.
# The app runs xdg-open (xdg-utils) for a click on an advertisement or the help video; the
# install check validates the desktop entry with desktop-file-utils and the man page with groff.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libcairo2-dev libpango1.0-dev
  fonts-liberation2 fonts-dejavu-core
  nlohmann-json3-dev
  xdg-utils
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick desktop-file-utils groff-base
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
