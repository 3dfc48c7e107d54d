#!/bin/sh
# Precompiled headers need these for ccache to reuse results.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
exec ccache "$@"
