# The end-to-end tests run the korvel executable itself; its path is handed to them.
if(TARGET korvel_tests_app)
  add_dependencies(korvel_tests_app korvel)
  target_sources(korvel_tests_app PRIVATE ${CMAKE_CURRENT_LIST_DIR}/run_korvel.cpp)
  target_compile_definitions(korvel_tests_app PRIVATE KORVEL_EXE="$<TARGET_FILE:korvel>")
endif()
