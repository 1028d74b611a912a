velmoray_add_fuzzer(NAME fuzz_moss SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_moss.cpp LIBS velmoray_moss velmoray_core)
