# The shipped city in a window: the korvel executable under Xvfb with Mesa's llvmpipe, its
# screenshot checked for road markings and facade windows.
korvel_window_check(NAME roadgraph.city_screenshot BINARY korvel_tests_city_screenshot
  SOURCE ${CMAKE_CURRENT_LIST_DIR}/screenshot/city_screenshot_check.cpp
  DATA KORVEL_CITY_DATA_DIR="${CMAKE_CURRENT_LIST_DIR}/data" TIMEOUT 300)

# The shipped city is what its one command writes.
if(NOT KORVEL_TESTS_ONLY)  # the tools are built with everything else
  add_test(NAME roadgraph.shipped_city_regenerates
    COMMAND sh -c "\"$<TARGET_FILE:korvel-city>\" --out \"$1\" --seed 7 --blocks 8 --block-size 110 --downtown 0.45 --industrial 0.15 --hills 70 && cmp \"$1\" \"$2\"; status=$?; rm -f \"$1\"; exit $status"
      sh ${CMAKE_CURRENT_BINARY_DIR}/regenerated.city.json ${PROJECT_SOURCE_DIR}/assets/cities/korvel.city.json)
endif()
