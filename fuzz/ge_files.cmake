velmoray_add_fuzzer(NAME fuzz_ge_files SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_ge_files.cpp
                    LIBS velmoray_karma velmoray_core)
