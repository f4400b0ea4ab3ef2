# The road graph: block extraction against Boost Graph's planar face traversal (header-only,
# bench only; skipped when Boost is not installed), and the crossing tests of new and moved
# roads against a plain scan of integer orientation tests.
find_package(Boost QUIET)
if(Boost_FOUND)
  add_executable(cycle_extraction_benchmark ${CMAKE_CURRENT_LIST_DIR}/cycle_extraction_benchmark.cpp)
  target_include_directories(cycle_extraction_benchmark PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(cycle_extraction_benchmark PRIVATE korvel_roadgraph Boost::boost benchmark::benchmark)
  list(APPEND bench_targets cycle_extraction_benchmark)
else()
  message(STATUS "Boost not found: cycle_extraction_benchmark is not built")
endif()
add_executable(road_crossing_benchmark ${CMAKE_CURRENT_LIST_DIR}/road_crossing_benchmark.cpp)
target_include_directories(road_crossing_benchmark PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(road_crossing_benchmark PRIVATE korvel_roadgraph benchmark::benchmark)
list(APPEND bench_targets road_crossing_benchmark)
# Raising the shipped city from its design file: total time, frames, longest frame, peak memory.
add_executable(city_raise_benchmark ${CMAKE_CURRENT_LIST_DIR}/city_raise_benchmark.cpp)
target_include_directories(city_raise_benchmark PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(city_raise_benchmark PRIVATE KORVEL_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
target_link_libraries(city_raise_benchmark PRIVATE korvel_roadgraph benchmark::benchmark)
list(APPEND bench_targets city_raise_benchmark)
# One edit in a 100 x 100 grid and the blocks' update after it: re-extracted round the edit
# against a full extraction, on plain data and on the road graph with its cells.
add_executable(block_edit_benchmark ${CMAKE_CURRENT_LIST_DIR}/block_edit_benchmark.cpp)
target_include_directories(block_edit_benchmark PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(block_edit_benchmark PRIVATE korvel_roadgraph benchmark::benchmark)
list(APPEND bench_targets block_edit_benchmark)
