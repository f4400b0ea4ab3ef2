# The physics step bench needs only the physics service and the packages (and Bullet itself,
# for the bare-Bullet side of the comparison), not the whole application.
if(TARGET physics_step_bench)
  set_property(TARGET physics_step_bench PROPERTY LINK_LIBRARIES
    korvel_packages korvel_bench_main)
  target_include_directories(physics_step_bench PRIVATE ${PROJECT_SOURCE_DIR})
endif()
