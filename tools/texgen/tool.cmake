# korvel_texgen: paints the station's textures and signs into assets/resources/Station (run by hand).
add_executable(korvel_texgen ${CMAKE_CURRENT_LIST_DIR}/texgen.cpp ${CMAKE_CURRENT_LIST_DIR}/pixel_font.cpp)
target_link_libraries(korvel_texgen PRIVATE korvel_render)
