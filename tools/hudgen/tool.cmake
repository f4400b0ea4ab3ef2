# korvel_hudgen: draws the HUD's images (countdown, icons, buttons, dial) into
# assets/resources/Sprites (run by hand: korvel_hudgen assets/resources/Sprites).
add_executable(korvel_hudgen ${CMAKE_CURRENT_LIST_DIR}/hudgen.cpp)
target_include_directories(korvel_hudgen SYSTEM PRIVATE /usr/include/stb)
