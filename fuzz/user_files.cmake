velmoray_add_fuzzer(NAME fuzz_user_files SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_user_files.cpp LIBS velmoray_core)
