velmoray_add_fuzzer(NAME fuzz_midi_input SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_midi_input.cpp
                    LIBS velmoray_transfer velmoray_midi velmoray_core)
