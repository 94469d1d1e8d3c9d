# The board's rules stand below the level layer: no file under src/board includes a header of
# src/level, src/app, src/menus or src/meta. Run as a test:
#   cmake -DSOURCE_DIR=<repo> -P tools/layering/board_includes.cmake
# It fails naming every such include, and also when an entry of the waiting list below no longer
# includes what the list says (the entry is then due to go).

# Files that still define level-layer (GameLayer) members in src/board and so still include its
# header; each leaves this list when its rules move into the board model.
set(waiting
  "board_special_landing.cpp: level/game_layer.h"
)
cmake_minimum_required(VERSION 3.16)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "board_includes: give -DSOURCE_DIR=<the repository>")
endif()
set(board_dir "${SOURCE_DIR}/src/board")
if(NOT IS_DIRECTORY "${board_dir}")
  message(FATAL_ERROR "board_includes: no folder ${board_dir}")
endif()

set(allowed "")
foreach(entry IN LISTS waiting)
  string(REGEX MATCH "^([^:]+): (.*)$" _ "${entry}")
  set(file "${CMAKE_MATCH_1}")
  string(REPLACE " " ";" headers "${CMAKE_MATCH_2}")
  foreach(h IN LISTS headers)
    list(APPEND allowed "${file}|${h}")
  endforeach()
endforeach()

set(problems "")
set(seen "")
file(GLOB_RECURSE sources RELATIVE "${board_dir}" "${board_dir}/*.h" "${board_dir}/*.cpp")
list(SORT sources)
foreach(rel IN LISTS sources)
  file(STRINGS "${board_dir}/${rel}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](level|app|menus|meta)/")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "(level|app|menus|meta)/[^\">]+" header "${line}")
    if("${rel}|${header}" IN_LIST allowed)
      list(APPEND seen "${rel}|${header}")
    else()
      string(APPEND problems "\n  src/board/${rel} includes ${header}")
    endif()
  endforeach()
endforeach()
foreach(pair IN LISTS allowed)
  if(NOT pair IN_LIST seen)
    string(REPLACE "|" " no longer includes " what "${pair}")
    string(APPEND problems "\n  src/board/${what}: take it off the waiting list in tools/layering/board_includes.cmake")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "board_includes: the board reaches above itself:${problems}")
endif()
list(LENGTH seen n)
message(STATUS "board_includes: no new include from src/board into level, app, menus or meta (${n} waiting)")
