# The end-to-end tests run the korvel executable itself; its path is handed to them.
if(TARGET korvel_tests_app)
  add_dependencies(korvel_tests_app korvel)
  target_sources(korvel_tests_app PRIVATE ${CMAKE_CURRENT_LIST_DIR}/run_korvel.cpp)
  target_compile_definitions(korvel_tests_app PRIVATE KORVEL_EXE="$<TARGET_FILE:korvel>")
endif()

# The soak: each driving scene for a long stretch of game time (make soak: one hour each); a
# two-minute version runs with the tests (thirty seconds under the sanitizers).
if(TARGET korvel_tests_app)
  add_executable(korvel_soak ${CMAKE_CURRENT_LIST_DIR}/soak/korvel_soak.cpp)
  target_link_libraries(korvel_soak PRIVATE korvel_app)
  target_include_directories(korvel_soak PRIVATE ${PROJECT_SOURCE_DIR})
  if(KORVEL_SANITIZE)
    add_test(NAME soak.short COMMAND korvel_soak 30)
  else()
    add_test(NAME soak.short COMMAND korvel_soak 120)
  endif()
  set_tests_properties(soak.short PROPERTIES TIMEOUT 900)
endif()
