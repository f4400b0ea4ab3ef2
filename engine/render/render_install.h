// Sets up what the game is seen through and adds it to the engine: windowed, an SDL2 window
// with OpenGL 3.3, the GL renderer and the ImGui GUI, pumped by a window system; headless,
// the headless renderer and GUI. The services live in RenderServices, which must outlive the
// engine (declare it before the engine); the engine owns the systems.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/gui/gui.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/window/window.h"

namespace korvel {

class Engine;

struct RenderServices {
    std::unique_ptr<Window> window;  // null when headless
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Gui> gui;
    RenderSystem* system = nullptr;  // owned by the engine
};

// The reason when the window or GL cannot start (the services are then left empty).
std::optional<std::string> InstallRendering(Engine& engine, RenderServices& services, bool headless,
                                            const WindowSettings& window = {});

}  // namespace korvel
