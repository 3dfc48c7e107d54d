# Targets are made from folders: adding a source file edits no list.

# The sanitizer builds link every test program against one shared copy of the game and engine: static
# copies in each of some fifty programs would fill the disk many times over. The shipped game stays static.
option(MERIDIAN_SHARED_LIBS "Build the game's and engine's libraries shared" OFF)
if(MERIDIAN_SHARED_LIBS)
  set(MERIDIAN_LIBRARY_KIND SHARED)
  # Programs too, so that they can reuse the one precompiled header.
  add_compile_options(-fPIC)
else()
  set(MERIDIAN_LIBRARY_KIND STATIC)
endif()

# The sanitizer builds and the continuous integration's release build, where compiling takes most of the time,
# compile the sources of each library and of each test program in batches of several as one. A name that a
# source file keeps to itself must then be unique within its library or program, and a test file's `using
# namespace` reaches the files batched after it, so a name it makes ambiguous there is written in full. Every
# other build (test.sh's among them) compiles file by file, which proves that each file includes what it uses.
option(MERIDIAN_UNITY "Compile the libraries' and test programs' sources in batches" OFF)

# One precompiled header for every target, built once and reused.
add_library(meridian_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_compile_options(meridian_pch PRIVATE ${MERIDIAN_WARNINGS})
target_link_libraries(meridian_pch PUBLIC glm::glm fmt::fmt)
target_precompile_headers(meridian_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch.h)

function(meridian_use_defaults target)
  target_compile_options(${target} PRIVATE ${MERIDIAN_WARNINGS})
  target_precompile_headers(${target} REUSE_FROM meridian_pch)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  get_target_property(kind ${target} TYPE)
  if(NOT kind STREQUAL "EXECUTABLE")
    meridian_compile_in_batches(${target})
  endif()
endfunction()

function(meridian_compile_in_batches target)
  if(MERIDIAN_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
    # The compiler keeps this warning from a source file's own types, but in a batch every source is an
    # included file: a coroutine's frame holding a lambda would warn.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# meridian_library(NAME FOLDER [DEPS ...]) makes a library of every .cpp below FOLDER.
function(meridian_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_library(${name} ${MERIDIAN_LIBRARY_KIND} ${sources})
  meridian_use_defaults(${name})
  target_link_libraries(${name} PUBLIC glm::glm fmt::fmt ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY MERIDIAN_LIBRARIES ${name})
endfunction()

# Libraries whose objects register types at static-initialisation time must be linked whole.
# Every one of our libraries that reaches the program is then linked whole, however it is reached.
# A shared library always is.
function(meridian_link_whole target)
  if(MERIDIAN_SHARED_LIBS)
    target_link_libraries(${target} PRIVATE ${ARGN})
    return()
  endif()
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
  get_property(all GLOBAL PROPERTY MERIDIAN_LIBRARIES)
  foreach(lib ${all})
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
  endforeach()
endfunction()

# meridian_tests(NAME FOLDER LABEL [COST N] [DEPS ...]) makes one test program of every *_test.cpp below FOLDER.
# COST ranks its tests for a parallel run that has no times of its own yet (a fresh build folder): the costliest
# start first, so that a long test does not start last and hold up the end of the run.
function(meridian_tests name folder label)
  cmake_parse_arguments(ARG "" "COST" "DEPS" ${ARGN})
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  meridian_use_defaults(${name})
  meridian_compile_in_batches(${name})
  target_link_libraries(${name} PRIVATE test_support GTest::gtest GTest::gmock)
  meridian_link_whole(${name} ${ARG_DEPS})
  gtest_discover_tests(${name} PROPERTIES LABELS ${label} COST ${ARG_COST} DISCOVERY_TIMEOUT 60)
endfunction()
