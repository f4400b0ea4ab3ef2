# The city rendering benchmark: the generated grid city of the application's sample scene on
# the OpenGL renderer, so it links the whole application. It runs itself under xvfb-run.
add_executable(render_city_bench ${CMAKE_CURRENT_LIST_DIR}/city_render.cpp)
target_link_libraries(render_city_bench PRIVATE korvel_app benchmark::benchmark)
target_include_directories(render_city_bench PRIVATE ${PROJECT_SOURCE_DIR})
list(APPEND bench_targets render_city_bench)
