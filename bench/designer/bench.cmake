# The roof ear clipper against CGAL's constrained Delaunay triangulation of the same polygons.
# Only the clipper is measured, so its source is compiled in alone: the bench builds even when
# the rest of the designer library is in flux. Skipped when CGAL is not installed.
find_package(CGAL QUIET)
if(CGAL_FOUND)
  add_executable(ear_clipper_benchmark
    ${CMAKE_CURRENT_LIST_DIR}/ear_clipper_benchmark.cpp
    ${PROJECT_SOURCE_DIR}/designer/geometry/ear_clipper.cpp)
  target_include_directories(ear_clipper_benchmark PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(ear_clipper_benchmark PRIVATE CGAL::CGAL benchmark::benchmark)
  list(APPEND bench_targets ear_clipper_benchmark)
else()
  message(STATUS "CGAL not found: ear_clipper_benchmark is not built")
endif()

# A whole 10 x 10 grid city: the city generation's plain-data sources compiled in with the
# engine core, so the bench builds without the scene-side libraries.
pkg_check_modules(POLYCLIPPING_BENCH REQUIRED IMPORTED_TARGET polyclipping)
set(city_generation_sources)
foreach(file block_inset building_style cell_plan clipper_paths facade_walls lot_subdivision tesmo_building_gen)
  list(APPEND city_generation_sources ${PROJECT_SOURCE_DIR}/roadgraph/city/${file}.cpp)
endforeach()
foreach(file building_extrusion ear_clipper mesh_append plan_polygon tesmo_panel)
  list(APPEND city_generation_sources ${PROJECT_SOURCE_DIR}/designer/geometry/${file}.cpp)
endforeach()
add_executable(city_generation_benchmark ${CMAKE_CURRENT_LIST_DIR}/city_generation_benchmark.cpp
  ${city_generation_sources})
target_include_directories(city_generation_benchmark PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(city_generation_benchmark PRIVATE korvel_core PkgConfig::POLYCLIPPING_BENCH benchmark::benchmark)
list(APPEND bench_targets city_generation_benchmark)

# The same city raised in a headless scene through the road graph and the cells.
add_executable(city_scene_benchmark ${CMAKE_CURRENT_LIST_DIR}/city_scene_benchmark.cpp)
target_link_libraries(city_scene_benchmark PRIVATE korvel_designer benchmark::benchmark)
list(APPEND bench_targets city_scene_benchmark)

# The designer's grid city laid frame by frame on a 2 km terrain, and a full terrain fit.
add_executable(grid_city_benchmark ${CMAKE_CURRENT_LIST_DIR}/grid_city_benchmark.cpp)
target_include_directories(grid_city_benchmark PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(grid_city_benchmark PRIVATE korvel_designer benchmark::benchmark)
list(APPEND bench_targets grid_city_benchmark)

# Undo and redo on the designer's grid city.
add_executable(designer_undo_benchmark ${CMAKE_CURRENT_LIST_DIR}/designer_undo_benchmark.cpp)
target_link_libraries(designer_undo_benchmark PRIVATE korvel_designer benchmark::benchmark)
list(APPEND bench_targets designer_undo_benchmark)
