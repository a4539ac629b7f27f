# One static library per source folder: tunevale_<folder>, built from the folder's C++ files and
# those of the SUBFOLDERS it names; a nested folder such as platform/core gives
# tunevale_platform_core. The QML files are gathered for the one QML module, Tunevale (see
# src/CMakeLists.txt).
function(tunevale_folder_library folder)
  cmake_parse_arguments(ARG "" "" "LINKS;SUBFOLDERS" ${ARGN})
  set(sources)
  set(qml)
  foreach(dir . ${ARG_SUBFOLDERS})
    file(GLOB dir_sources CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    file(GLOB dir_qml CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.qml)
    list(APPEND sources ${dir_sources})
    list(APPEND qml ${dir_qml})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TUNEVALE_QML_FILES ${qml})
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name ${folder})
  set(target tunevale_${name})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  set_property(GLOBAL APPEND PROPERTY TUNEVALE_FOLDER_LIBRARIES ${target})
  # Generated QML type registrations name the headers without their folder.
  list(TRANSFORM ARG_SUBFOLDERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE header_dirs)
  set_target_properties(${target} PROPERTIES TUNEVALE_HEADER_DIRS "${CMAKE_CURRENT_SOURCE_DIR};${header_dirs}")
  # Libraries whose headers declare QML types have them registered in the Tunevale module.
  foreach(source ${sources})
    if(source MATCHES "\\.h$")
      file(STRINGS ${source} qml_types REGEX "^[ \t]*QML_(ELEMENT|NAMED_ELEMENT|SINGLETON)")
      if(qml_types)
        set_property(GLOBAL APPEND PROPERTY TUNEVALE_QML_TYPE_LIBRARIES ${target})
        break()
      endif()
    endif()
  endforeach()
endfunction()

# One GoogleTest executable per test file of a tests/<folder>, each a ctest test run offscreen,
# with the null audio sink. The tests named in SESSION_BUS run in a private D-Bus session. A
# nested folder such as platform/core gives targets platform_core_<Test> and tests
# platform/core.<Test>.
function(tunevale_folder_tests folder)
  cmake_parse_arguments(ARG "" "" "LINKS;SESSION_BUS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  string(REPLACE "/" "_" prefix ${folder})
  foreach(test_source ${tests})
    get_filename_component(name ${test_source} NAME_WE)
    set(target ${prefix}_${name})
    add_executable(${target} ${test_source})
    target_link_libraries(${target} PRIVATE tunevale_test_support ${ARG_LINKS})
    target_compile_options(${target} PRIVATE "SHELL:-include ${PROJECT_SOURCE_DIR}/tests/support/QtPrinters.h"
      "SHELL:-include ${PROJECT_SOURCE_DIR}/tests/support/NoQtTestChecks.h")
    if(name IN_LIST ARG_SESSION_BUS)
      add_test(NAME ${folder}.${name} COMMAND dbus-run-session -- $<TARGET_FILE:${target}>)
    else()
      add_test(NAME ${folder}.${name} COMMAND ${target})
    endif()
    set_tests_properties(${folder}.${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TUNEVALE_AUDIO_OUTPUT=null;QT_QUICK_BACKEND=software"
      TIMEOUT 300)
  endforeach()
endfunction()

# Qt Quick Test: the tst_*.qml files of a tests/<folder>, run against the Tunevale module with a
# fresh TUNEVALE_HOME. A folder may give its own main (SOURCES) and what that needs (LINKS).
function(tunevale_quick_tests folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  file(GLOB qml_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.qml)
  if(NOT qml_tests)
    return()
  endif()
  if(NOT ARG_SOURCES)
    set(ARG_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/QuickTestMain.cpp)
  endif()
  set(target ${folder}_quick_tests)
  add_executable(${target} ${ARG_SOURCES})
  target_compile_definitions(${target} PRIVATE
    QUICK_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE tunevale_qml tunevale_qmlplugin tunevale_resources
    Qt6::QuickTest Qt6::QuickControls2 tunevale_quick_test_setup tunevale_test_support ${ARG_LINKS})
  add_test(NAME ${folder}.quick COMMAND ${target})
  set_tests_properties(${folder}.quick PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TUNEVALE_AUDIO_OUTPUT=null;QT_QUICK_BACKEND=software"
    TIMEOUT 300)
endfunction()
