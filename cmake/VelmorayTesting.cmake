# velmoray_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [QT] [SERIAL] [TIMEOUT <seconds>])
# Builds one GoogleTest executable. QT gives it a QApplication-based main that
# runs on the offscreen platform; otherwise a plain main is used. TIMEOUT bounds
# each of its tests (ctest's default otherwise). SERIAL runs each of its tests alone.
include(GoogleTest)
# Qt keeps its own user settings (the file dialogs' history and sidebar) in the
# user's configuration folder; the tests give it one in the build tree instead.
set(VELMORAY_TEST_QT_CONFIG "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-qt-config")
find_package(GTest REQUIRED)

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
  if(T_TIMEOUT)
    # ThreadSanitizer runs the same test several times slower.
    if(VELMORAY_SANITIZE MATCHES "thread")
      math(EXPR T_TIMEOUT "${T_TIMEOUT} * 5")
    endif()
    set(extra TIMEOUT ${T_TIMEOUT})
  endif()
  if(T_SERIAL)
    list(APPEND extra RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${VELMORAY_TEST_QT_CONFIG}" ${extra})
endfunction()
