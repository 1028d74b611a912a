velmoray_add_fuzzer(NAME fuzz_effects SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_effects.cpp
                    LIBS velmoray_encoders velmoray_effects velmoray_core)
