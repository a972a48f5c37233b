# Refuses an include that climbs the layer order of the game folders.
#
#   cmake -DSOURCE_DIR=<repo> [-DSTAMP=<file>] -P cmake/CheckLayers.cmake
#
# Each folder may include its own headers and those of the folders before it in
# ZP_LAYERS; engine/ includes only engine/. Every offending line is printed as
# "file:line: <folder> may not include <header> (<target folder> is above it)" and the
# script fails, so the build stops before compiling a single upward call.
set(ZP_LAYERS foundation services world play progression screens scenes app)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers: pass -DSOURCE_DIR=<repository root>")
endif()

set(problems "")
foreach(folder engine ${ZP_LAYERS})
  if(folder STREQUAL "engine")
    set(rank -1)
  else()
    list(FIND ZP_LAYERS ${folder} rank)
  endif()
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    file(READ ${SOURCE_DIR}/${file} content)
    foreach(line ${lines})
      if(NOT line MATCHES "#[ \t]*include[ \t]*\"(([a-z_]+)/[^\"]*)\"")
        continue()
      endif()
      set(header ${CMAKE_MATCH_1})
      set(target ${CMAKE_MATCH_2})
      list(FIND ZP_LAYERS ${target} target_rank)
      if(target_rank EQUAL -1)
        continue()  # engine/, generated headers, third-party folders
      endif()
      if(target_rank GREATER rank)
        # The line number: one more than the newlines before the first such line.
        string(FIND "${content}" "${line}" offset)
        string(SUBSTRING "${content}" 0 ${offset} before)
        string(REGEX MATCHALL "\n" newlines "${before}")
        list(LENGTH newlines line_number)
        math(EXPR line_number "${line_number} + 1")
        string(APPEND problems
               "${file}:${line_number}: ${folder} may not include \"${header}\" (${target} is above it)\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  # One unwrapped line per include, so editors and scripts can jump to it.
  message(NOTICE "${problems}")
  string(REPLACE ";" " -> " order "${ZP_LAYERS}")
  message(FATAL_ERROR "Upward includes (listed above); the layer order is engine -> ${order}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
