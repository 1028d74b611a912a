# The seed corpora are written by this program (not a fuzz target):
#   build-sanitize/fuzz/fuzz_make_seeds fuzz/corpus
add_executable(fuzz_make_seeds ${CMAKE_CURRENT_SOURCE_DIR}/make_seeds.cpp)
target_include_directories(fuzz_make_seeds PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/fuzz)
target_link_libraries(fuzz_make_seeds PRIVATE velmoray_midi velmoray_export velmoray_core)
