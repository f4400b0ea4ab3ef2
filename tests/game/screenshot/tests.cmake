# The game's own screens in a window under Xvfb: the menu with its settings panel, the HUD of a
# running game with the steering wheel chosen there, and the end screen, each checked by image
# statistics on the regions where the panels and labels stand.
if(TARGET korvel)
  add_executable(korvel_tests_game_screenshot ${CMAKE_CURRENT_LIST_DIR}/game_screenshot_check.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/test_main.cpp)
  target_link_libraries(korvel_tests_game_screenshot PRIVATE korvel_render GTest::gtest)
  target_include_directories(korvel_tests_game_screenshot PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(korvel_tests_game_screenshot PRIVATE
    KORVEL_EXE="$<TARGET_FILE:korvel>" KORVEL_GAME_SHOT_DATA_DIR="${CMAKE_CURRENT_LIST_DIR}/data")
  add_dependencies(korvel_tests_game_screenshot korvel)
  find_program(KORVEL_XVFB_RUN xvfb-run REQUIRED)
  add_test(NAME game.screenshots
    COMMAND ${KORVEL_XVFB_RUN} -a -s "-screen 0 1280x720x24" $<TARGET_FILE:korvel_tests_game_screenshot>)
  set(korvel_game_shot_asan_options "")
  if(KORVEL_SANITIZE)
    set(korvel_game_shot_asan_options ";ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  endif()
  set_tests_properties(game.screenshots PROPERTIES
    TIMEOUT 600
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;LP_NUM_THREADS=2${korvel_game_shot_asan_options}")
endif()
