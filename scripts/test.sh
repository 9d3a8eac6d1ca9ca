#!/usr/bin/env bash
# Builds both presets and runs every test: unit and integration tests in the release and the
# sanitizer build, and the end-to-end tests (the real binary under Xvfb) in the release build;
# then the install check (a distribution's build, installed and run without the source tree).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

for preset in release asan; do
  echo "== build: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
done

echo "== tests: release (unit, integration, end-to-end)"
ctest --preset release -j"$jobs"
echo "== tests: asan (unit, integration)"
ctest --preset asan -j"$jobs"
echo "== install check"
tests/e2e/check_install.sh build/release/glassgauge
