# Fails when the known qmllint warnings grow: the list may only shrink. Compares the number of
# warnings the list holds (the sum of its counts, so renamed files move their lines freely) with
# the list before its latest change: the committed one while the work tree changes it, else the
# one before the last commit on the first-parent line that changed it.
#   cmake -DSOURCE_DIR=<source> -DKNOWN=<list, relative to the source> -P CheckQmlLintShrinks.cmake
cmake_minimum_required(VERSION 3.24)

function(count_warnings text out)
  string(REGEX MATCHALL "(^|\n)[0-9]+ " counts "${text}")
  set(total 0)
  foreach(count ${counts})
    string(STRIP "${count}" count)
    math(EXPR total "${total} + ${count}")
  endforeach()
  set(${out} ${total} PARENT_SCOPE)
endfunction()

function(git out)
  execute_process(COMMAND git ${ARGN} WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE output
    RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    set(output "")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

find_program(GIT git)
git(inside rev-parse --is-inside-work-tree)
if(NOT GIT OR NOT inside MATCHES "true")
  message(STATUS "No git history to compare ${KNOWN} with: not checked")
  return()
endif()

file(READ ${SOURCE_DIR}/${KNOWN} current)
git(committed show HEAD:${KNOWN})
if(committed STREQUAL current)
  git(last log --first-parent -1 --format=%H -- ${KNOWN})
  string(STRIP "${last}" last)
  git(before show ${last}^:${KNOWN})
  set(against "the list before ${last}")
else()
  set(before "${committed}")
  set(against "the committed list")
endif()

if(before STREQUAL "")
  message(STATUS "${KNOWN} has no earlier version: not checked")
  return()
endif()
count_warnings("${current}" now)
count_warnings("${before}" was)
if(now GREATER was)
  message(FATAL_ERROR "${KNOWN} holds ${now} warnings, ${against} ${was}: fix the new ones instead")
endif()
message(STATUS "${KNOWN}: ${now} warnings, ${against} ${was}")
