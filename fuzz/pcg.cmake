velmoray_add_fuzzer(NAME fuzz_pcg SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_pcg.cpp
                    LIBS velmoray_bankmanager velmoray_core)
