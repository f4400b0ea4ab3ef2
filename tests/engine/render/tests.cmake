# Screenshot checks of the OpenGL renderer and the ImGui GUI: a real window under Xvfb with
# Mesa's software rasteriser (llvmpipe), so they pass on a machine without a display.
file(GLOB korvel_render_gl_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/gl/*_check.cpp)
add_executable(korvel_tests_render_gl ${korvel_render_gl_sources} ${CMAKE_CURRENT_SOURCE_DIR}/test_main.cpp)
target_link_libraries(korvel_tests_render_gl PRIVATE korvel_render GTest::gtest)
target_include_directories(korvel_tests_render_gl PRIVATE ${PROJECT_SOURCE_DIR})
find_program(KORVEL_XVFB_RUN xvfb-run REQUIRED)
add_test(NAME render.gl_screenshots
  COMMAND ${KORVEL_XVFB_RUN} -a -s "-screen 0 1280x720x24" $<TARGET_FILE:korvel_tests_render_gl>)
# Mesa, X11 and SDL keep some allocations until exit; LeakSanitizer is told to let those be.
# Mesa also unloads its driver before exit, and what that driver kept cannot be named by module
# any more, so under the sanitizers this one test runs without leak checking (our own code's
# leaks are caught by the headless tests, which run the same renderer front end).
set(korvel_gl_asan_options "")
if(KORVEL_SANITIZE)
  set(korvel_gl_asan_options ";ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endif()
set_tests_properties(render.gl_screenshots PROPERTIES
  TIMEOUT 300
  ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;LP_NUM_THREADS=2;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/gl/lsan.supp:print_suppressions=0${korvel_gl_asan_options}")

# The korvel executable's windowed run and --screenshot, under Xvfb as above.
add_executable(korvel_tests_render_app ${CMAKE_CURRENT_LIST_DIR}/app/korvel_screenshot_check.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/test_main.cpp)
target_link_libraries(korvel_tests_render_app PRIVATE korvel_render GTest::gtest)
target_include_directories(korvel_tests_render_app PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(korvel_tests_render_app PRIVATE
  KORVEL_EXE="$<TARGET_FILE:korvel>" KORVEL_TEST_DATA_DIR="${CMAKE_CURRENT_LIST_DIR}/data")
add_dependencies(korvel_tests_render_app korvel)
add_test(NAME render.app_screenshot
  COMMAND ${KORVEL_XVFB_RUN} -a -s "-screen 0 1920x1080x24" $<TARGET_FILE:korvel_tests_render_app>)
set_tests_properties(render.app_screenshot PROPERTIES
  TIMEOUT 300
  ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;LP_NUM_THREADS=2;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/gl/lsan.supp:print_suppressions=0${korvel_gl_asan_options}")

# The OpenGL ES 3.0 dialect of the renderer, in its own binary (one GL context per process).
add_executable(korvel_tests_render_gles ${CMAKE_CURRENT_LIST_DIR}/gles/es_dialect_check.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/test_main.cpp)
target_link_libraries(korvel_tests_render_gles PRIVATE korvel_render GTest::gtest)
target_include_directories(korvel_tests_render_gles PRIVATE ${PROJECT_SOURCE_DIR})
add_test(NAME render.gles_dialect
  COMMAND ${KORVEL_XVFB_RUN} -a -s "-screen 0 1280x720x24" $<TARGET_FILE:korvel_tests_render_gles>)
set_tests_properties(render.gles_dialect PROPERTIES
  TIMEOUT 300
  ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;LP_NUM_THREADS=2;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/gl/lsan.supp:print_suppressions=0${korvel_gl_asan_options}")
