/*
 * Owns the SDL window, its OpenGL context, the open game controllers and the accelerometer, from
 * Open to the destructor. Open builds them in the order SDL needs, and a Window that fails part
 * way is cleaned up by its own destructor. PollEvents drains SDL's queue, shows each raw event to
 * the hook, translates it and fills in what needs the window or the controller map. The setters
 * pass requests to SDL; fullscreen and vsync are remembered only once SDL accepts them, so their
 * getters tell what is in force.
 */
#include "engine/window/window.h"

#include <SDL.h>

#include <string_view>

#include "engine/core/library_output.h"
#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/window/sdl_events.h"

namespace korvel {

std::unique_ptr<Window> Window::Open(const WindowSettings& s) {
    int init = 0;
    {
        // SDL's video drivers probe Wayland first, whose library complains on the console
        // when XDG_RUNTIME_DIR is not set.
        LibraryOutputToLog quiet("SDL");
        init = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    }
    // No Window exists yet at this point, so returning here does not run the destructor and its
    // SDL_QuitSubSystem.
    if (init != 0) {
        Log::Error(std::string("cannot open the window: ") + SDL_GetError());
        return nullptr;
    }
    // Without a display SDL may fall back to drawing off screen: say so, since nobody sees it.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy"))
        Log::Warning(std::string("window: no display; drawing off screen (SDL's ") + driver +
                     " driver)");
    std::unique_ptr<Window> w(new Window());
    w->dialect_ = s.gles ? GlDialect::Es30 : GlDialect::Core33;
    // The GL attributes must be set before SDL_CreateWindow, which picks the window's pixel format
    // from them; the context created later takes its profile and version from them too.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        s.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, s.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // With high-DPI allowed the drawable can have more pixels than the window has units, hence the
    // two pairs of size getters.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    w->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  s.width, s.height, flags);
    if (!w->window_) {
        Log::Error(std::string("cannot open the window: ") + SDL_GetError());
        return nullptr;  // the destructor releases the subsystems
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    // Returning null destroys the half-built Window, whose destructor skips the members that are
    // still null.
    if (!w->context_) {
        Log::Error(std::string("cannot create the OpenGL context: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    if (!s.iconFile.empty()) {
        Image icon = ReadImage(s.iconFile);
        if (icon.IsValid()) {
            // The surface borrows the icon's pixels instead of copying them, so it must be freed
            // before `icon` goes out of scope. A row is width * 4 bytes, for example 256 for a 64
            // pixel wide icon; RGBA32 means the bytes lie in R, G, B, A order on any machine.
            SDL_Surface* surface =
                SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                   icon.width * 4, SDL_PIXELFORMAT_RGBA32);
            if (surface) {
                SDL_SetWindowIcon(w->window_, surface);
                SDL_FreeSurface(surface);
            }
        }
    }
    w->fullscreen_ = s.fullscreen;
    // Has to follow SDL_GL_MakeCurrent, because the swap interval belongs to the current context.
    // A refusal does not stop the window from opening; vsync() then stays false.
    w->SetVsync(s.vsync);
    // A phone's accelerometer steers by tilt; desktops usually have none.
    for (int i = 0; i < SDL_NumSensors() && !w->accelerometer_; ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) w->accelerometer_ = SDL_SensorOpen(i);
    return w;
}

// Devices are closed first, then the context before its window, and the subsystems they all depend
// on last.
Window::~Window() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

void Window::PollEvents(std::vector<WindowEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The hook also sees events that are dropped below.
        if (rawHook_) rawHook_(e);
        std::optional<WindowEvent> event = TranslateSdlEvent(e);
        if (!event) continue;
        // Scales the fractions to window units, the same as mouse positions: (0.5, 0.25) in a 1280
        // x 720 window becomes (640, 180).
        if (event->type == WindowEventType::FingerDown ||
            event->type == WindowEventType::FingerUp || event->type == WindowEventType::FingerMove)
            event->position = {event->position.x * static_cast<float>(width()),
                               event->position.y * static_cast<float>(height())};
        if (event->type == WindowEventType::ControllerAdded) {
            // SDL sends controller events only for opened controllers, so one is opened as soon as
            // it is reported. If that fails, the event is dropped.
            SDL_GameController* c = SDL_GameControllerOpen(event->controller);
            if (!c) continue;
            // The device index can shift as controllers come and go. The instance id stays the
            // same while the controller is connected, and button, axis and removal events carry
            // it, so it is the map's key.
            int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (controllers_.count(id)) {
                // Opening an open controller again raises SDL's reference count; this close takes
                // that back and leaves the first handle usable.
                SDL_GameControllerClose(c);  // already open (reported twice at start-up)
                continue;
            }
            controllers_[id] = c;
            event->controller = id;
        } else if (event->type == WindowEventType::ControllerRemoved) {
            // An id that is not in the map closes nothing, yet the removal is still passed on.
            auto it = controllers_.find(event->controller);
            if (it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
        } else if (event->type == WindowEventType::WindowResized) {
            // Replaces SDL's window size with the drawable size in pixels, which is what
            // WindowSystem hands to Screen.
            event->width = drawableWidth();
            event->height = drawableHeight();
        }
        out.push_back(std::move(*event));
    }
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

void Window::SetCursorLocked(bool on) {
    // Tried once per change: a refusal (no relative mode under this driver) leaves the cursor
    // free, and is not asked again every frame.
    cursorLocked_ = on;
    if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0)
        Log::Warning(std::string("cannot hold the cursor: ") + SDL_GetError());
}

void Window::SetFullscreen(bool on) {
    // On failure fullscreen_ keeps its old value, unlike cursorLocked_, which records the request.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
    else
        Log::Warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
}

bool Window::SetVsync(bool on) {
    bool ok = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
    if (ok) vsync_ = on;
    return ok;
}

void Window::SetSize(int width, int height) {
    // Zero or negative sizes are ignored, and the window keeps its size.
    if (width > 0 && height > 0) SDL_SetWindowSize(window_, width, height);
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

void Window::SetScreenSaver(bool allowed) {
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

// In window units, the space of mouse positions; the zeros stand if SDL writes nothing.
int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}
int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}
int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

}  // namespace korvel
