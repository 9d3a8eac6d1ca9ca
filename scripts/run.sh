#!/usr/bin/env bash
# Builds the release preset and starts the app; arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target glassgauge -j"$(nproc)"
exec build/release/glassgauge "$@"
