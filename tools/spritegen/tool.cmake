# korvel_spritegen: draws the windshield's images in assets/resources/Sprites (run by hand:
# korvel_spritegen assets/resources).
add_executable(korvel_spritegen ${CMAKE_CURRENT_LIST_DIR}/spritegen.cpp)
target_link_libraries(korvel_spritegen PRIVATE korvel_render)
target_include_directories(korvel_spritegen PRIVATE ${PROJECT_SOURCE_DIR})
