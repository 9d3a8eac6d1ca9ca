#!/usr/bin/env bash
# Builds the release preset and starts the app; arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
# Show what is rebuilt and what goes wrong, not make's roll-call of targets already up to date.
cmake --build --preset release --target glassgauge -j"$(nproc)" 2>&1 \
  | { grep -v -e '^\[ *[0-9]*%\] Built target ' -e '^Consolidate compiler generated dependencies' \
      -e 'no work to do' || true; }
exec build/release/glassgauge "$@"
