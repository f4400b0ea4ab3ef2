# The crash test's writer process, and its path handed to the settings tests.
if(TARGET korvel_tests_settings)
  add_executable(settings_writer ${CMAKE_CURRENT_LIST_DIR}/settings_writer.cpp)
  target_link_libraries(settings_writer PRIVATE korvel_settings)
  add_dependencies(korvel_tests_settings settings_writer)
  target_compile_definitions(korvel_tests_settings PRIVATE
    KORVEL_SETTINGS_WRITER="$<TARGET_FILE:settings_writer>")
endif()
