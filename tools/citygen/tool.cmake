# korvel-city: writes a city design file from a seed and a few parameters, and the city's
# generated textures (assets/cities, assets/resources/TesmoResources).
add_executable(korvel-city ${CMAKE_CURRENT_LIST_DIR}/korvel_city.cpp)
target_link_libraries(korvel-city PRIVATE korvel_roadgraph)
