# The board's rules stand below the level layer: no file under src/board includes a header of
# src/level, src/app, src/menus or src/meta. Run as a test:
#   cmake -DSOURCE_DIR=<repo> -P tools/layering/board_includes.cmake
# It fails naming every such include. Sound, effects and anything else the board's rules need from
# the level reach it through an interface the level implements (board/board_events.h).
cmake_minimum_required(VERSION 3.16)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "board_includes: give -DSOURCE_DIR=<the repository>")
endif()
set(board_dir "${SOURCE_DIR}/src/board")
if(NOT IS_DIRECTORY "${board_dir}")
  message(FATAL_ERROR "board_includes: no folder ${board_dir}")
endif()

set(problems "")
file(GLOB_RECURSE sources RELATIVE "${board_dir}" "${board_dir}/*.h" "${board_dir}/*.cpp")
list(SORT sources)
foreach(rel IN LISTS sources)
  file(STRINGS "${board_dir}/${rel}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](level|app|menus|meta)/")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "(level|app|menus|meta)/[^\">]+" header "${line}")
    string(APPEND problems "\n  src/board/${rel} includes ${header}")
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "board_includes: the board reaches above itself:${problems}")
endif()
list(LENGTH sources n)
message(STATUS "board_includes: none of the ${n} files of src/board includes level, app, menus or meta")
