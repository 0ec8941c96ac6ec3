# Update download and verification benchmark; included from bench/CMakeLists.txt.
add_executable(update_download_bench ${CMAKE_CURRENT_LIST_DIR}/update_download.cpp)
target_link_libraries(update_download_bench PRIVATE tavrel_updater_testing)
tavrel_warnings(update_download_bench)
