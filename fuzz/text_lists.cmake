velmoray_add_fuzzer(NAME fuzz_settings SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_settings.cpp LIBS velmoray_widgets)
velmoray_add_fuzzer(NAME fuzz_sample_lists SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_sample_lists.cpp LIBS velmoray_core)
