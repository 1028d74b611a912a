velmoray_add_fuzzer(NAME fuzz_korg7bit SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_korg7bit.cpp LIBS velmoray_core)
