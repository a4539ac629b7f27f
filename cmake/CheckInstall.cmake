# Installs the build under two prefixes, a plain one and one whose path the desktop entry must
# quote, and checks that each installed entry starts the binary installed beside it:
#   cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch folder> -P CheckInstall.cmake
cmake_minimum_required(VERSION 3.24)

file(REMOVE_RECURSE "${WORK_DIR}")
set(plain "${WORK_DIR}/plain")
set(spaced "${WORK_DIR}/my apps $HOME")
# Each prefix, then the Exec= line its entry must hold.
set(cases
  "${plain}" "Exec=${plain}/bin/tunevale %u"
  "${spaced}" "Exec=\"${WORK_DIR}/my apps \\\\$HOME/bin/tunevale\" %u")

set(failures)
list(LENGTH cases count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET cases ${i} prefix)
  list(GET cases ${j} expected)
  execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    list(APPEND failures "install into ${prefix} failed:\n${output}")
    continue()
  endif()
  if(NOT EXISTS "${prefix}/bin/tunevale")
    list(APPEND failures "no binary installed under ${prefix}")
  endif()
  file(STRINGS "${prefix}/share/applications/tunevale.desktop" exec REGEX "^Exec=")
  if(NOT exec STREQUAL expected)
    list(APPEND failures "under ${prefix}:\n  expected ${expected}\n  found    ${exec}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")

if(failures)
  list(JOIN failures "\n" failures)
  message(FATAL_ERROR "${failures}")
endif()
