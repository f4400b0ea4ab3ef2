# korvel_spritegen: draws the HUD's images (countdown, icons, buttons) into assets/resources/Sprites
# (run by hand; the PNGs it writes are kept in the repository).
add_executable(korvel_spritegen ${CMAKE_CURRENT_LIST_DIR}/spritegen.cpp)
target_include_directories(korvel_spritegen SYSTEM PRIVATE /usr/include/stb)
