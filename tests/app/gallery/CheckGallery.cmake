# Runs the app's gallery to its end into a fresh folder and checks that it wrote every picture of
# PICTURES, a PNG each, and no other:
#   cmake -DGALLERY=<app_gallery> -DWORK_DIR=<scratch folder> -DPICTURES=<name,...> -P CheckGallery.cmake
cmake_minimum_required(VERSION 3.24)

string(REPLACE "," ";" PICTURES "${PICTURES}")

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND "${GALLERY}" --scale 1 "${WORK_DIR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)

set(failures)
if(NOT result EQUAL 0)
  list(APPEND failures "the gallery ended with ${result}:\n${errors}")
endif()
set(written)
string(REGEX MATCHALL "[^\n]+\\.png" printed "${output}")
foreach(file ${printed})
  get_filename_component(name "${file}" NAME_WE)
  list(APPEND written "${name}")
endforeach()
foreach(name ${PICTURES})
  set(file "${WORK_DIR}/${name}.png")
  if(NOT name IN_LIST written OR NOT EXISTS "${file}")
    list(APPEND failures "no ${name}.png")
    continue()
  endif()
  file(READ "${file}" signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    list(APPEND failures "${name}.png is not a PNG")
  endif()
endforeach()
foreach(name ${written})
  if(NOT name IN_LIST PICTURES)
    list(APPEND failures "${name}.png is not among the pictures the gallery names")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")

if(failures)
  list(JOIN failures "\n" failures)
  message(FATAL_ERROR "${failures}")
endif()
