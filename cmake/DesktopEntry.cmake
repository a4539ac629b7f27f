# Writes the desktop entry from its template, with Exec= starting EXEC: the built binary for the
# build tree's entry, the installed one (under the prefix the install is given) for the installed
# entry. Only then is the binary's path known, so the template keeps @TUNEVALE_EXEC@ for it:
#   cmake -DTEMPLATE=<template> -DOUTPUT=<entry> -DEXEC=<binary> -P DesktopEntry.cmake
cmake_minimum_required(VERSION 3.24)

# A path with a reserved character is quoted, as desktop entries require for Exec=, with the
# characters that are special inside quotes escaped; backslashes are then escaped once more as in
# any string value, and a percent sign is doubled so it is not read as a field code.
set(exec "${EXEC}")
string(REPLACE "%" "%%" exec "${exec}")
set(reserved " \t\"'\\><~|&;$*?#`()")
string(LENGTH "${reserved}" reserved_count)
math(EXPR last "${reserved_count} - 1")
set(quoted FALSE)
foreach(i RANGE ${last})
  string(SUBSTRING "${reserved}" ${i} 1 character)
  string(FIND "${exec}" "${character}" found)
  if(NOT found EQUAL -1)
    set(quoted TRUE)
  endif()
endforeach()
if(quoted)
  foreach(character "\\" "\"" "`" "$")
    string(REPLACE "${character}" "\\${character}" exec "${exec}")
  endforeach()
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")

file(READ "${TEMPLATE}" entry)
set(TUNEVALE_EXEC "${exec}")
string(CONFIGURE "${entry}" entry @ONLY)
file(WRITE "${OUTPUT}" "${entry}")
