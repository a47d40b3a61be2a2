# The direction of every dependency inside the library, checked as a CTest test:
#   cmake -DSOURCE_DIR=<tree holding src/> -DLINKS=<file written by src/CMakeLists.txt>
#         -P CheckDependencies.cmake
# Fails, naming each offender, on an include or a link that points up:
#
#   boundary/                    every export; the only room that knows the host
#   rules/                       the form's rules, over the copy's fitting and the import
#   pdf/   import/               never include or link each other, nor boundary/
#   record/
#   platform/                    the operating system's seam; posix/ and windows/ behind it
#   formats/biff ooxml ods csv bmp  one reader each, never including or linking another
#   formats/package              zip packages and their XML, for every reader stored that way
#   formats/ (the rest)          the byte reader, results, text codecs, the cell store
#
# Only boundary/ includes the public header w2forms.h, and only pdf/ and boundary/ reach
# libHaru (<hpdf.h>, the w2_hpdf target). The command, tools/w2forms/, is a host of the
# library: one file of it, sheet_rows.cc, reads workbooks through the library's C++
# interface (the import and the rules), one, staged_pdf.cc, writes PDFs through it that are
# put on the disk later (for --split), and no other file of it includes a header of src/.
cmake_minimum_required(VERSION 3.25)

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
set(errors "")
macro(offend text)
  string(APPEND errors "  ${text}\n")
endmacro()

# The rank of a room: a dependency must go to a lower rank, or stay in its own room.
function(room_of path out_room out_rank)
  string(REPLACE "/" ";" parts "${path}")
  list(GET parts 0 top)
  list(LENGTH parts depth)
  set(room "${top}")
  if(top STREQUAL "formats")
    set(rank 0)
    if(depth GREATER 2)
      list(GET parts 1 sub)
      if(sub MATCHES "^(biff|ooxml|ods|csv|bmp)$")
        set(room "formats/${sub}")
        set(rank 2)
      elseif(sub STREQUAL "package")
        set(room "formats/${sub}")
        set(rank 1)
      endif()
    endif()
  elseif(top STREQUAL "platform")
    set(rank 3)
    if(depth GREATER 2)
      list(GET parts 1 sub)
      if(sub MATCHES "^(posix|windows)$")
        set(room "platform/${sub}")
        set(rank 4)
      endif()
    endif()
  elseif(top STREQUAL "record")
    set(rank 5)
  elseif(top MATCHES "^(pdf|import)$")
    set(rank 6)
  elseif(top STREQUAL "rules")
    set(rank 7)
  elseif(top STREQUAL "boundary")
    set(rank 8)
  else()
    set(rank -1)
  endif()
  set(${out_room} "${room}" PARENT_SCOPE)
  set(${out_rank} ${rank} PARENT_SCOPE)
endfunction()

# Includes.
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}/src"
     "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cc" "${SOURCE_DIR}/src/*.in")
if(NOT sources)
  message(FATAL_ERROR "no sources under ${SOURCE_DIR}/src")
endif()
set(includeCount 0)
foreach(file IN LISTS sources)
  room_of("${file}" fromRoom fromRank)
  if(fromRank LESS 0)
    offend("${file}: lies in no room of the library")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/src/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    math(EXPR includeCount "${includeCount} + 1")
    if(line MATCHES "<hpdf\\.h>" AND NOT fromRoom MATCHES "^(pdf|boundary)$")
      offend("${file}: includes libHaru, which only pdf/ and boundary/ use")
    endif()
    if(NOT line MATCHES "\"([^\"]+)\"")
      continue()  # a system or third-party header
    endif()
    set(target "${CMAKE_MATCH_1}")
    if(target STREQUAL "w2forms.h")
      if(NOT fromRoom STREQUAL "boundary")
        offend("${file}: includes the host's header w2forms.h, which only boundary/ may")
      endif()
      continue()
    endif()
    room_of("${target}" toRoom toRank)
    if(toRank LESS 0)
      offend("${file}: includes \"${target}\", which names no room (write the path from src/)")
    elseif(toRoom STREQUAL fromRoom)
      # within a room
    elseif(toRoom STREQUAL "boundary")
      offend("${file}: includes ${target}: nothing outside boundary/ includes boundary/")
    elseif(NOT toRank LESS fromRank)
      offend("${file}: includes ${target}: ${fromRoom}/ may not include ${toRoom}/")
    endif()
  endforeach()
endforeach()

# The command's two windows on the library's internals.
file(GLOB toolSources RELATIVE "${SOURCE_DIR}/tools"
     "${SOURCE_DIR}/tools/w2forms/*.h" "${SOURCE_DIR}/tools/w2forms/*.cc")
list(REMOVE_ITEM toolSources "w2forms/sheet_rows.cc" "w2forms/staged_pdf.cc")
foreach(file IN LISTS toolSources)
  file(STRINGS "${SOURCE_DIR}/tools/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    math(EXPR includeCount "${includeCount} + 1")
    string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
    room_of("${CMAKE_MATCH_1}" toRoom toRank)
    if(NOT toRank LESS 0)
      offend("tools/${file}: includes ${CMAKE_MATCH_1}: of the command, only sheet_rows.cc and staged_pdf.cc reach the library's internals")
    endif()
  endforeach()
endforeach()

# Links: lines "target room dependency;dependency;..." written at configure time.
set(linkCount 0)
if(DEFINED LINKS)
  file(STRINGS "${LINKS}" linkLines)
  set(rooms "")
  foreach(line IN LISTS linkLines)
    string(REGEX MATCH "^([^ ]+) ([^ ]+)" _ "${line}")
    set(room_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endforeach()
  foreach(line IN LISTS linkLines)
    string(REGEX MATCH "^([^ ]+) ([^ ]+) ?(.*)$" _ "${line}")
    set(target "${CMAKE_MATCH_1}")
    set(fromRoom "${CMAKE_MATCH_2}")
    set(deps "${CMAKE_MATCH_3}")
    room_of("${fromRoom}/x/y" fromRoomName fromRank)
    foreach(dep IN LISTS deps)
      math(EXPR linkCount "${linkCount} + 1")
      if(dep STREQUAL "w2_hpdf" AND NOT fromRoom MATCHES "^(pdf|boundary)$")
        offend("${target} (${fromRoom}/) links libHaru, which only pdf/ and boundary/ use")
      endif()
      if(NOT DEFINED room_${dep})
        if(dep MATCHES "^w2" AND NOT dep STREQUAL "w2_hpdf")  # w2_hpdf: libHaru itself
          offend("${target} links ${dep}, which has no room in src/CMakeLists.txt's list")
        endif()
        continue()  # a third-party library
      endif()
      set(toRoom "${room_${dep}}")
      room_of("${toRoom}/x/y" toRoomName toRank)
      if(toRoom STREQUAL fromRoom)
        # within a room
      elseif(NOT toRank LESS fromRank)
        offend("${target} (${fromRoom}/) links ${dep} (${toRoom}/): a link arrow points up")
      endif()
    endforeach()
  endforeach()
endif()

if(errors)
  message(FATAL_ERROR "Dependencies that point up:\n${errors}")
endif()
message(STATUS "${includeCount} includes and ${linkCount} links checked: all point down")
