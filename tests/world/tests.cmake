# The world scene in a real window under Xvfb with Mesa's software rasteriser (as the render
# area's screenshot checks do), so it passes on a machine without a display.
if(TARGET korvel)
  add_executable(korvel_tests_world_window ${CMAKE_CURRENT_LIST_DIR}/window/world_screenshot_check.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/test_main.cpp)
  target_link_libraries(korvel_tests_world_window PRIVATE korvel_render GTest::gtest)
  target_include_directories(korvel_tests_world_window PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(korvel_tests_world_window PRIVATE KORVEL_EXE="$<TARGET_FILE:korvel>")
  add_dependencies(korvel_tests_world_window korvel)
  find_program(KORVEL_XVFB_RUN xvfb-run REQUIRED)
  add_test(NAME world.window_wipers
    COMMAND ${KORVEL_XVFB_RUN} -a -s "-screen 0 1280x720x24" $<TARGET_FILE:korvel_tests_world_window>)
  set_tests_properties(world.window_wipers PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;LP_NUM_THREADS=2;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/../engine/render/gl/lsan.supp:print_suppressions=0;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endif()
