# The station scene's frame, headless and rendered; it has a main of its own, which runs the
# program again under xvfb-run for the rendered measurement.
add_executable(station_bench ${CMAKE_CURRENT_LIST_DIR}/station_frame.cpp)
target_link_libraries(station_bench PRIVATE korvel_app benchmark::benchmark)
list(APPEND bench_targets station_bench)
