velmoray_add_fuzzer(NAME fuzz_combination SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_combination.cpp
                    LIBS velmoray_combination velmoray_encoders velmoray_effects velmoray_karma velmoray_core)
