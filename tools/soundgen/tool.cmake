# korvel_soundgen: synthesises the sound effects in assets/resources/Sounds and HitClips (run by
# hand: korvel_soundgen assets/resources).
add_executable(korvel_soundgen ${CMAKE_CURRENT_LIST_DIR}/soundgen.cpp)
