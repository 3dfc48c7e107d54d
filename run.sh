#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Options go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
cmake --preset release >/dev/null
# MERIDIAN_JOBS caps the compiles run at once (on a shared machine); every core by default.
cmake --build --preset release -j "${MERIDIAN_JOBS:-$(nproc)}"
exec build/release/bin/meridian "$@"
