/*
 * Builds the window, renderer and GUI, then the systems that run them, in one of two ways. The
 * headless path cannot report a failure; the windowed one builds each service on the one before
 * and undoes the earlier ones when a step fails. The engine receives the systems only after the
 * services exist, because the systems hold references to them.
 */
#include "engine/render/render_install.h"

#include "engine/core/application.h"
#include "engine/gui/headless_gui.h"
#include "engine/gui/imgui_gui.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/headless_renderer.h"
#include "engine/resources/basic_assets.h"
#include "engine/resources/resources.h"
#include "engine/scene/engine.h"
#include "engine/window/window_system.h"

namespace korvel {

std::optional<std::string> InstallRendering(Engine& engine, RenderServices& s, bool headless,
                                            const WindowSettings& windowSettings) {
    if (headless) {
        s.renderer = std::make_unique<HeadlessRenderer>();
        s.gui = std::make_unique<HeadlessGui>(
            Vector2{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
        auto system = std::make_unique<RenderSystem>(*s.renderer, *s.gui);
        // Taken before the move below, which empties the unique_ptr; the object stays where it is,
        // so this pointer remains good while the engine owns the system.
        s.system = system.get();
        engine.AddSystem(std::move(system));
        return std::nullopt;
    }
    s.window = Window::Open(windowSettings);
    if (!s.window)
        return "cannot open a window with OpenGL 3.3 (no display?); use --headless to play without "
               "one";
    std::unique_ptr<GlRenderer> gl = GlRenderer::Create(s.window->dialect());
    if (!gl) {
        s.window.reset();
        return "the OpenGL renderer does not start";
    }
    std::unique_ptr<ImGuiGui> gui = ImGuiGui::Create(*s.window, gl.get());
    if (!gui) {
        // The renderer goes before the window, since its GL objects belong to that window's
        // context.
        gl.reset();
        s.window.reset();
        return "the GUI does not start";
    }
    // The game's font: DejaVu Sans from the resource folders (Debian's fonts-dejavu-core);
    // without it the GUI keeps its built-in font.
    if (const Font* font = Resources::Load<Font>(kGameFontResource))
        gui->SetDefaultFont(font->file.string());
    s.renderer = std::move(gl);
    s.gui = std::move(gui);
    auto windowSystem = std::make_unique<WindowSystem>(*s.window);
    auto system = std::make_unique<RenderSystem>(*s.renderer, *s.gui);
    // Plain pointers for the callbacks below: they outlast this function, so they must not capture
    // its local unique_ptrs by reference.
    RenderSystem* rs = system.get();
    Window* w = s.window.get();
    Gui* g = s.gui.get();
    // A click on a GUI control is the GUI's: the widget behind it is not tapped.
    windowSystem->SetTapTarget(
        [rs, g](Vector2 p) { return g->ControlAt(p) ? std::string() : rs->widgets().WidgetAt(p); });
    rs->SetPresent([w] { w->SwapBuffers(); });
    s.system = rs;
    engine.AddSystem(std::move(windowSystem));
    engine.AddSystem(std::move(system));
    return std::nullopt;
}

}  // namespace korvel
