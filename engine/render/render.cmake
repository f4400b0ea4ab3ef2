# korvel_render: renderer (OpenGL 3.3 core via libepoxy, and headless), window and event pump
# (SDL2), immediate-mode GUI (Dear ImGui 1.86, and headless), widgets; the render components
# of scenes (terrain drawing reads the physics terrain's height map).
# Debian's libimgui-dev ships the library but leaves ImGui's platform and renderer backends as
# example sources; the SDL2 and OpenGL3 ones are compiled into korvel_render from there.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
find_path(KORVEL_IMGUI_BACKEND_SOURCES imgui_impl_opengl3.cpp
  PATHS /usr/share/doc/libimgui-dev/examples/backends NO_DEFAULT_PATH)
find_path(KORVEL_IMGUI_BACKEND_HEADERS imgui_impl_opengl3.h
  PATHS /usr/include/imgui/backends NO_DEFAULT_PATH)
if(NOT KORVEL_IMGUI_BACKEND_SOURCES OR NOT KORVEL_IMGUI_BACKEND_HEADERS)
  message(FATAL_ERROR "ImGui's SDL2 and OpenGL3 backends are missing: install libimgui-dev "
                      "(tools/setup.sh does)")
endif()

korvel_library(korvel_render DIRS engine/render engine/window engine/gui engine/effects
  DEPS korvel_core korvel_settings korvel_widgets korvel_physics PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::IMGUI)
set(korvel_imgui_backends
  ${KORVEL_IMGUI_BACKEND_SOURCES}/imgui_impl_sdl.cpp
  ${KORVEL_IMGUI_BACKEND_SOURCES}/imgui_impl_opengl3.cpp)
target_sources(korvel_render PRIVATE ${korvel_imgui_backends})
target_include_directories(korvel_render PRIVATE ${KORVEL_IMGUI_BACKEND_HEADERS})
# The OpenGL3 backend takes its entry points from libepoxy instead of its own loader; ImGui's
# sources are not ours to hold to our warning flags.
set_source_files_properties(${korvel_imgui_backends} PROPERTIES
  COMPILE_OPTIONS "-w;-include;epoxy/gl.h"
  COMPILE_DEFINITIONS IMGUI_IMPL_OPENGL_LOADER_CUSTOM)
