// The application window: an SDL2 window with its OpenGL context (3.3 core, or ES 3.0),
// resizable, with a fullscreen toggle and vsync, and the event pump that turns SDL's events
// into WindowEvents (game controllers through SDL's game-controller API). Main thread only;
// one window per process.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl_shaders.h"
#include "engine/window/window_event.h"

struct SDL_Window;
struct _SDL_GameController;
struct _SDL_Sensor;
union SDL_Event;

namespace korvel {

struct WindowSettings {
    std::string title = "Korvel";
    int width = 1280;  // pixels
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;  // desktop fullscreen
    bool vsync = true;
    bool gles = false;     // ask for OpenGL ES 3.0 instead of 3.3 core
    bool hidden = false;   // no window shown (off-screen runs)
    std::string iconFile;  // a PNG for the title bar and task bar; empty: the system's
};

class Window {
  public:
    // Opens the window and makes its context current; null, with one error line in the log
    // naming SDL's reason, when that fails (no display, no GL 3.3).
    static std::unique_ptr<Window> Open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Appends this frame's events. Raw SDL events go to the raw hook first (the GUI backend).
    void PollEvents(std::vector<WindowEvent>& out);
    void SetRawEventHook(std::function<void(const SDL_Event&)> hook) { rawHook_ = std::move(hook); }
    void SwapBuffers();

    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // SDL's relative mouse mode: the cursor hidden and held, motion reported without end.
    void SetCursorLocked(bool on);
    bool cursorLocked() const { return cursorLocked_; }
    // False when the driver refuses the swap interval.
    bool SetVsync(bool on);
    bool vsync() const { return vsync_; }
    void SetSize(int width, int height);
    void SetTitle(const std::string& title);
    // Lets the desktop blank the screen and sleep, or keeps it awake.
    void SetScreenSaver(bool allowed);
    // Window size and the GL drawable size (differ on high-density screens), in pixels.
    int width() const;
    int height() const;
    int drawableWidth() const;
    int drawableHeight() const;

    GlDialect dialect() const { return dialect_; }
    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }

  private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GlDialect dialect_ = GlDialect::Core33;
    bool fullscreen_ = false;
    bool cursorLocked_ = false;
    bool vsync_ = false;
    std::function<void(const SDL_Event&)> rawHook_;
    std::map<int, _SDL_GameController*> controllers_;  // by instance id
    _SDL_Sensor* accelerometer_ = nullptr;             // the device's, when it has one
};

}  // namespace korvel
