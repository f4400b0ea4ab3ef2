# The city rendering benchmark needs only the renderer, the window and the GUI, so it links
# korvel_render rather than the whole application. It runs itself under xvfb-run.
add_executable(render_city_bench ${CMAKE_CURRENT_LIST_DIR}/city_render.cpp)
target_link_libraries(render_city_bench PRIVATE korvel_render benchmark::benchmark)
target_include_directories(render_city_bench PRIVATE ${PROJECT_SOURCE_DIR})
list(APPEND bench_targets render_city_bench)
