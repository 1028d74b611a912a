# The files of the PC-side libraries and the song setup: each input names a file
# length and a few bytes the file is made of.
velmoray_add_fuzzer(NAME fuzz_category_library SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_category_library.cpp
                    LIBS velmoray_library velmoray_core)
velmoray_add_fuzzer(NAME fuzz_phantom_banks SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_phantom_banks.cpp
                    LIBS velmoray_library velmoray_core)
velmoray_add_fuzzer(NAME fuzz_effect_files SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_effect_files.cpp
                    LIBS velmoray_library velmoray_core)
velmoray_add_fuzzer(NAME fuzz_drum_library SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_drum_library.cpp
                    LIBS velmoray_global velmoray_core)
velmoray_add_fuzzer(NAME fuzz_drum_map SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_drum_map.cpp
                    LIBS velmoray_export velmoray_core)
velmoray_add_fuzzer(NAME fuzz_song_setup SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_song_setup.cpp
                    LIBS velmoray_combination velmoray_core)
