velmoray_add_fuzzer(NAME fuzz_working_store SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_working_store.cpp
                    LIBS velmoray_core)
