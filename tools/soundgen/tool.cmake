# korvel_soundgen: synthesises the sound effects in assets/resources/Sounds (run by hand).
add_executable(korvel_soundgen ${CMAKE_CURRENT_LIST_DIR}/soundgen.cpp)
