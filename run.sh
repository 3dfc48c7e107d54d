#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Options go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/bin/meridian "$@"
