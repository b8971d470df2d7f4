# Fails when a source file includes a header of a folder above its own.
# Run as: cmake -DSOURCE_DIR=<src> -P checklayers.cmake
#
# The layers, lowest first; the folders of one layer may include each other.
set(LAYERS
  "platform"
  "workbook"
  "tables"
  "refbooks maintenance summary export"
  "report"
  "entry"
  "app")

set(rank 0)
foreach(layer IN LISTS LAYERS)
  string(REPLACE " " ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    set(RANK_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(problems "")
foreach(folder IN LISTS folders)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${folder})
    continue()
  endif()
  if(NOT DEFINED RANK_${folder})
    string(APPEND problems "src/${folder}/ is in no layer\n")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(header MATCHES "^\\.\\./")
        string(APPEND problems "src/${file}: \"${header}\" reaches out of its folder\n")
      elseif(header MATCHES "^([^/]+)/")
        set(target ${CMAKE_MATCH_1})
        if(NOT DEFINED RANK_${target})
          string(APPEND problems "src/${file}: \"${header}\" names no layer\n")
        elseif(RANK_${target} GREATER RANK_${folder})
          string(APPEND problems "src/${file}: ${folder}/ includes \"${header}\" from a layer above it\n")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Includes against the layers:\n${problems}")
endif()
message(STATUS "Every include keeps to the layers.")
