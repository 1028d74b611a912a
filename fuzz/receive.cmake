velmoray_add_fuzzer(NAME fuzz_receive SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_receive.cpp
                    LIBS velmoray_transfer velmoray_midi velmoray_program velmoray_combination velmoray_global velmoray_karma
                         velmoray_moss velmoray_core)
