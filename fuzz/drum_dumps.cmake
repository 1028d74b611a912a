velmoray_add_fuzzer(NAME fuzz_drum_dumps SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_drum_dumps.cpp
                    LIBS velmoray_global velmoray_core)
