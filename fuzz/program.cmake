velmoray_add_fuzzer(NAME fuzz_program SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_program.cpp
                    LIBS velmoray_program velmoray_karma velmoray_moss velmoray_core)
