#!/bin/sh
# Runs every compile through ccache. Compiles run in the build folder.
# Precompiled headers need these for ccache to reuse results.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# The debug info names the build folder "." and the sources by their path from it, so a clone or build folder
# elsewhere reuses the same results, and a debugger or a sanitizer report started in the build folder still
# finds the sources. ccache hashes paths below the checkout relative to the build folder for the same reason.
root=$(cd "$(dirname "$0")/.." && pwd -P)
build=$(pwd -P)
export CCACHE_BASEDIR="$root"
exec ccache "$@" -fdebug-prefix-map="$root=$(realpath --relative-to="$build" "$root")" -fdebug-prefix-map="$build=."
