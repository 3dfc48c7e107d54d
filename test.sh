#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Options go to ctest (e.g. -L play-vehicles, -R Pool).
# Needs no display: drawing tests use an offscreen context.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
werror=OFF
[[ "${CI:-}" == "true" ]] && werror=ON
# File by file, even where a continuous-integration run left this folder set to compile in batches.
cmake --preset release -DMERIDIAN_WERROR=$werror -DMERIDIAN_UNITY=OFF >/dev/null
# MERIDIAN_JOBS caps the compiles and tests run at once (on a shared machine); every core by default.
jobs=${MERIDIAN_JOBS:-$(nproc)}
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs" "$@"
