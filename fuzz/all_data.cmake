velmoray_add_fuzzer(NAME fuzz_all_data SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_all_data.cpp
                    LIBS velmoray_bankmanager velmoray_core)
