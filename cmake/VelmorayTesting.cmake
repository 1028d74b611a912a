# velmoray_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [QT] [SERIAL] [TIMEOUT <seconds>])
# Builds one GoogleTest executable. QT gives it a QApplication-based main that
# runs on the offscreen platform; otherwise a plain main is used. TIMEOUT bounds
# each of its tests (ctest's default otherwise). SERIAL runs each of its tests alone.
include(GoogleTest)
# Qt keeps its own user settings (the file dialogs' history and sidebar) in the
# user's configuration folder; the tests give it one in the build tree instead.
set(VELMORAY_TEST_QT_CONFIG "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-qt-config")
find_package(GTest REQUIRED)

if(VELMORAY_SANITIZE MATCHES "thread")
  set(VELMORAY_TEST_TIME_SCALE 5)
else()
  set(VELMORAY_TEST_TIME_SCALE 1)
endif()

function(velmoray_add_test)
  cmake_parse_arguments(T "QT;SERIAL" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  # A test program is compiled far more often than it runs for long, and the code
  # it tests keeps its own optimisation: its files are compiled without any.
  target_compile_options(${T_NAME} PRIVATE -O0)
  set_target_properties(${T_NAME} PROPERTIES VELMORAY_TEST_PROGRAM ON)
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE velmoray_test_main_qt)
  else()
    target_link_libraries(${T_NAME} PRIVATE velmoray_test_main)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  set(extra "")
  # ThreadSanitizer runs the same test several times slower: its time limits
  # grow alike, ctest's here and the test's own (tests/midi/jack_server.h).
  target_compile_definitions(${T_NAME} PRIVATE VELMORAY_TEST_TIME_SCALE=${VELMORAY_TEST_TIME_SCALE})
  if(T_TIMEOUT)
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${VELMORAY_TEST_TIME_SCALE}")
    set(extra TIMEOUT ${T_TIMEOUT})
  endif()
  if(T_SERIAL)
    list(APPEND extra RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${VELMORAY_TEST_QT_CONFIG}" ${extra})
endfunction()
