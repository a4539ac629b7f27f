# One static library per source folder: tunevale_<folder>, built from the folder's C++ files and
# those of the SUBFOLDERS it names; a nested folder such as platform/core gives
# tunevale_platform_core. A folder with QML files or QML types declared in its headers carries its
# own QML module on that library, named after the folder (ui gives Tunevale.Ui, platform/core
# Tunevale.Platform.Core), compiled ahead of time; a file of a subfolder keeps its path inside the
# module. A folder marks its QML singletons with the source property QT_QML_SINGLETON_TYPE.
function(tunevale_folder_library folder)
  cmake_parse_arguments(ARG "" "" "LINKS;SUBFOLDERS" ${ARGN})
  list(TRANSFORM ARG_SUBFOLDERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE subfolder_dirs)
  set(sources)
  set(qml)
  foreach(dir ${CMAKE_CURRENT_SOURCE_DIR} ${subfolder_dirs})
    file(GLOB dir_sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    # Relative: a QML file's path in the folder is its path in the module.
    file(GLOB dir_qml RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${dir}/*.qml)
    list(APPEND sources ${dir_sources})
    list(APPEND qml ${dir_qml})
  endforeach()
  string(REPLACE "/" "_" name ${folder})
  set(target tunevale_${name})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  set_property(GLOBAL APPEND PROPERTY TUNEVALE_FOLDER_LIBRARIES ${target})

  set(has_qml_types FALSE)
  foreach(source ${sources})
    if(source MATCHES "\\.h$")
      file(STRINGS ${source} qml_types REGEX "^[ \t]*QML_(ELEMENT|NAMED_ELEMENT|SINGLETON|VALUE_TYPE)")
      if(qml_types)
        set(has_qml_types TRUE)
        break()
      endif()
    endif()
  endforeach()
  if(NOT qml AND NOT has_qml_types)
    return()
  endif()
  set(uri Tunevale)
  string(REPLACE "/" ";" parts ${folder})
  foreach(part ${parts})
    string(SUBSTRING ${part} 0 1 first)
    string(TOUPPER ${first} first)
    string(SUBSTRING ${part} 1 -1 rest)
    string(APPEND uri ".${first}${rest}")
  endforeach()
  # The modules of the folders it links, whose types its own C++ types may name (a folder is added
  # after those it links).
  set(dependencies QtQuick)
  foreach(link ${ARG_LINKS})
    if(TARGET ${link})
      get_target_property(link_uri ${link} TUNEVALE_QML_URI)
      if(link_uri)
        list(APPEND dependencies ${link_uri})
      endif()
    endif()
  endforeach()
  qt_add_qml_module(${target}
    URI ${uri}
    VERSION 1.0
    DEPENDENCIES ${dependencies}
    QML_FILES ${qml}
    RESOURCE_PREFIX /qt/qml
    IMPORT_PATH ${QT_QML_OUTPUT_DIRECTORY}
    NO_PLUGIN_OPTIONAL)
  list(TRANSFORM qml PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE qml_paths)
  set_target_properties(${target} PROPERTIES TUNEVALE_QML_URI ${uri} TUNEVALE_QML_SOURCES "${qml_paths}")
  # The generated type registration names the headers without their folder.
  string(TOLOWER ${target}_qmltyperegistrations.cpp registration)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${registration}
    PROPERTIES INCLUDE_DIRECTORIES "${subfolder_dirs}")
  # What qmlcachegen writes declares lambdas whose parameters shadow its own.
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "/\\.rcc/qmlcache/")
  set_source_files_properties(${sources} PROPERTIES COMPILE_OPTIONS -Wno-shadow)
  set_property(GLOBAL APPEND PROPERTY TUNEVALE_QML_MODULES ${target})
endfunction()

set(TUNEVALE_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TUNEVALE_AUDIO_OUTPUT=null;QT_QUICK_BACKEND=software")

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
    set_tests_properties(${folder}.${name} PROPERTIES ENVIRONMENT "${TUNEVALE_TEST_ENVIRONMENT}" TIMEOUT 300)
  endforeach()
endfunction()

# Qt Quick Test: the tst_*.qml files of a tests/<folder>, run against the app's QML modules with a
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
  target_link_libraries(${target} PRIVATE tunevale_qml tunevale_resources
    Qt6::QuickTest Qt6::QuickControls2 tunevale_quick_test_setup tunevale_test_support ${ARG_LINKS})
  add_test(NAME ${folder}.quick COMMAND ${target})
  set_tests_properties(${folder}.quick PROPERTIES ENVIRONMENT "${TUNEVALE_TEST_ENVIRONMENT}" TIMEOUT 300)
endfunction()

# A test run as users run the app (tests/support/real-window.sh): a real X window under openbox
# with Qt's default scene graph, in a private D-Bus session, with the null audio sink. KEYRING puts
# a Secret Service on that bus; SCREEN and SCALE set the screen's size and Qt's scale factor.
function(tunevale_real_window_test name)
  cmake_parse_arguments(ARG "KEYRING" "SCREEN;SCALE;TIMEOUT" "COMMAND;ENVIRONMENT" ${ARGN})
  set(options)
  if(ARG_KEYRING)
    list(APPEND options --keyring)
  endif()
  if(ARG_SCREEN)
    list(APPEND options --screen ${ARG_SCREEN})
  endif()
  if(ARG_SCALE)
    list(APPEND options --scale ${ARG_SCALE})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 180)
  endif()
  add_test(NAME ${name}
    COMMAND dbus-run-session --config-file=${PROJECT_SOURCE_DIR}/tests/support/session-bus.conf --
      ${PROJECT_SOURCE_DIR}/tests/support/real-window.sh ${options} -- ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "TUNEVALE_AUDIO_OUTPUT=null;${ARG_ENVIRONMENT}"
    FAIL_REGULAR_EXPRESSION "Running 0 tests"
    LABELS real-window
    TIMEOUT ${ARG_TIMEOUT})
endfunction()
