# The roof ear clipper against CGAL's constrained Delaunay triangulation of the same polygons.
# Only the clipper is measured, so its source is compiled in alone: the bench builds even when
# the rest of the designer library is in flux. Skipped when CGAL is not installed.
find_package(CGAL QUIET)
if(CGAL_FOUND)
  add_executable(ear_clipper_benchmark
    ${CMAKE_CURRENT_LIST_DIR}/ear_clipper_benchmark.cpp
    ${PROJECT_SOURCE_DIR}/designer/ear_clipper.cpp)
  target_include_directories(ear_clipper_benchmark PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(ear_clipper_benchmark PRIVATE CGAL::CGAL benchmark::benchmark)
  list(APPEND bench_targets ear_clipper_benchmark)
else()
  message(STATUS "CGAL not found: ear_clipper_benchmark is not built")
endif()
