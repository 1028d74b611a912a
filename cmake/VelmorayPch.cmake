# Precompiled headers. Most of a window's or a test's compile time goes to
# reading the same standard, Qt and GoogleTest headers again in every file; each
# target reads them once into its precompiled header instead. A model library
# gets the standard headers only, so nothing Qt reaches it through here.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them (e.g. to see that
# every file includes what it uses).

set(VELMORAY_PCH_STD <algorithm> <array> <cstdint> <filesystem> <fstream> <functional> <map> <memory>
    <optional> <string> <vector>)
set(VELMORAY_PCH_QT <QAction> <QApplication> <QCheckBox> <QHBoxLayout> <QLabel> <QLineEdit> <QListWidget>
    <QMenu> <QMouseEvent> <QPainter> <QPointer> <QPushButton> <QTableWidget> <QTimer> <QVBoxLayout> <QWidget>)
set(VELMORAY_PCH_TEST <gtest/gtest.h>)

# Qt reaches a target through these, directly or through what they link.
set(VELMORAY_QT_LINKS "^(Qt6::.*|velmoray_.*_ui|velmoray_(shell|widgets|app|test_main_qt|bench_main))$")

function(velmoray_targets_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    velmoray_targets_in(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Gives every library and program of three or more C++ files its precompiled header
# (with g++, every test program).
function(velmoray_precompile_headers)
  velmoray_targets_in(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    # A header read once pays only where several files read it.
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    if(count LESS 3)
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    set(headers ${VELMORAY_PCH_STD})
    set(qt OFF)
    set(test OFF)
    foreach(link IN LISTS links)
      if(link MATCHES "${VELMORAY_QT_LINKS}")
        set(qt ON)
      endif()
      if(link MATCHES "^(GTest::|velmoray_test_main)")
        set(test ON)
      endif()
    endforeach()
    get_target_property(unoptimised ${target} VELMORAY_TEST_PROGRAM)
    if(NOT unoptimised AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # In optimised code read after a precompiled header, g++ 12 reports copies
      # past the end inside the standard library's strings that are not there
      # (and that it does not report without one): with g++ only the test
      # programs, compiled without optimisation, use one.
      continue()
    endif()
    if(qt)
      list(APPEND headers ${VELMORAY_PCH_QT})
    endif()
    if(test)
      list(APPEND headers ${VELMORAY_PCH_TEST})
      if(qt)
        list(APPEND headers <QTest>)
      endif()
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
  endforeach()
endfunction()
