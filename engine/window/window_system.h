// The window's part in the frame: at the start of each frame it pumps the window's events
// into the engine's input, keeps the screen size up to date, switches fullscreen on F11, and
// turns a left click on a widget into a tap on it (the hook names the widget at a GUI point),
// and keeps the screen awake while the game asks for that (Screen::SetSleepTimeout).
// The render system presents the frame through Window::SwapBuffers.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/engine_system.h"
#include "engine/window/window.h"

namespace korvel {

class WindowSystem final : public EngineSystem {
  public:
    explicit WindowSystem(Window& window);

    void CollectInput(std::vector<InputEvent>& events) override;
    // The path of the widget at a GUI point (pixels, origin top left), or empty.
    void SetTapTarget(std::function<std::string(Vector2)> target) {
        tapTarget_ = std::move(target);
    }
    Window& window() { return *window_; }

  private:
    Window* window_;
    std::function<std::string(Vector2)> tapTarget_;
    int sleepTimeout_ = 0;
    bool sleepApplied_ = false;
};

}  // namespace korvel
