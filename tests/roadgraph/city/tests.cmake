# The shipped city in a window: the korvel executable under Xvfb with Mesa's llvmpipe, its
# screenshot checked for road markings and facade windows.
if(TARGET korvel)
  add_executable(korvel_tests_city_screenshot ${CMAKE_CURRENT_LIST_DIR}/screenshot/city_screenshot_check.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/test_main.cpp)
  target_link_libraries(korvel_tests_city_screenshot PRIVATE korvel_render GTest::gtest)
  target_include_directories(korvel_tests_city_screenshot PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(korvel_tests_city_screenshot PRIVATE
    KORVEL_EXE="$<TARGET_FILE:korvel>" KORVEL_CITY_DATA_DIR="${CMAKE_CURRENT_LIST_DIR}/data")
  add_dependencies(korvel_tests_city_screenshot korvel)
  find_program(KORVEL_XVFB_RUN xvfb-run REQUIRED)
  add_test(NAME roadgraph.city_screenshot
    COMMAND ${KORVEL_XVFB_RUN} -a -s "-screen 0 1280x720x24" $<TARGET_FILE:korvel_tests_city_screenshot>)
  set(korvel_city_asan_options "")
  if(KORVEL_SANITIZE)
    set(korvel_city_asan_options ";ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  endif()
  set_tests_properties(roadgraph.city_screenshot PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;LP_NUM_THREADS=2${korvel_city_asan_options}")
endif()

# The shipped city is what its one command writes.
if(NOT KORVEL_TESTS_ONLY)  # the tools are built with everything else
  add_test(NAME roadgraph.shipped_city_regenerates
    COMMAND sh -c "\"$<TARGET_FILE:korvel-city>\" --out \"$1\" --seed 7 --blocks 8 --block-size 110 --downtown 0.45 --industrial 0.15 --hills 70 && cmp \"$1\" \"$2\"; status=$?; rm -f \"$1\"; exit $status"
      sh ${CMAKE_CURRENT_BINARY_DIR}/regenerated.city.json ${PROJECT_SOURCE_DIR}/assets/cities/korvel.city.json)
endif()
