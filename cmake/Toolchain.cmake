# Compiler launcher, linker and warnings shared by every target.

find_program(MERIDIAN_CCACHE ccache)
if(MERIDIAN_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/ccache-launcher.sh)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/ccache-launcher.sh)
endif()

find_program(MERIDIAN_MOLD mold)
if(MERIDIAN_MOLD)
  # Without its own forked helper: that helper can still hold a new program open for writing when the link has
  # returned, and a bake step that runs the program at once then fails with "Text file busy".
  add_link_options(-fuse-ld=mold -Wl,--no-fork)
endif()

# The game tests for NaN and relies on exact float behaviour: no fast maths, no contraction.
add_compile_options(-ffp-contract=off -fno-fast-math)

set(MERIDIAN_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # clang builds only the fuzz targets; it knows the local shadowing warning by another name.
  list(APPEND MERIDIAN_WARNINGS -Wshadow-uncaptured-local -Wno-unknown-warning-option)
else()
  list(APPEND MERIDIAN_WARNINGS -Wshadow=local)
endif()
if(MERIDIAN_WERROR)
  list(APPEND MERIDIAN_WARNINGS -Werror)
endif()

if(MERIDIAN_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(MERIDIAN_SANITIZE STREQUAL "fuzzer")
  # Every library carries libFuzzer's coverage marks; only the fuzz targets link its driver. clang 14 cannot
  # build the function-type check into the game's coroutines ("Cannot represent a difference across
  # sections"), so that one check is left out.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined -fno-sanitize=function)
elseif(MERIDIAN_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
