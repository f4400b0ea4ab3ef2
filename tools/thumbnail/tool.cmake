# korvel_thumbnail: scales a PNG down for the README's screenshots (make screenshots).
add_executable(korvel_thumbnail ${CMAKE_CURRENT_LIST_DIR}/thumbnail.cpp)
target_include_directories(korvel_thumbnail SYSTEM PRIVATE /usr/include/stb)
