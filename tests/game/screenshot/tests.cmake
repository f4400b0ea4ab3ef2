# The game's own screens in a window under Xvfb: the menu with its settings panel, the HUD of a
# running game with the steering wheel chosen there, and the end screen, each checked by image
# statistics on the regions where the panels and labels stand.
korvel_window_check(NAME game.screenshots BINARY korvel_tests_game_screenshot
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/game_screenshot_check.cpp
  DATA KORVEL_GAME_SHOT_DATA_DIR="${CMAKE_CURRENT_LIST_DIR}/data" TIMEOUT 600)
