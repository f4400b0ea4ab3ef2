// The immediate-mode GUI on Dear ImGui 1.86 with its SDL2 and OpenGL3 backends: every control
// is placed at its rectangle in one invisible full-screen ImGui window and drawn through
// ImGui's draw lists; overlay sprites and texts go to ImGui's background draw list (sprites
// use the GL renderer's textures, text ImGui's fonts). Needs the window's GL context current.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/gui/gui.h"

struct ImGuiContext;
struct ImFont;

namespace korvel {

class Window;
class GlRenderer;

class ImGuiGui final : public Gui {
  public:
    // Null, with the reason in the log, when ImGui's backends do not start. `renderer` gives
    // overlay sprites their textures; without it sprites draw as plain rectangles.
    static std::unique_ptr<ImGuiGui> Create(Window& window, GlRenderer* renderer);
    ~ImGuiGui() override;
    ImGuiGui(const ImGuiGui&) = delete;
    ImGuiGui& operator=(const ImGuiGui&) = delete;

    // Registers a TrueType font under `name` for GuiStyle::font (outside a pass); false, with
    // one error line in the log, when the file cannot be read. A name already loaded is kept.
    bool LoadFont(const std::string& name, const std::string& path, float pixelSize) override;
    // Makes a TrueType font the one that texts without a named font use, baked at a few pixel
    // sizes so large texts stay sharp (outside a pass); false, with one error line, when the
    // file cannot be read (the built-in font stays).
    bool SetDefaultFont(const std::string& path);

    void BeginPass() override;
    void EndPass() override;
    Vector2 ScreenSize() const override;
    Vector2 TextSize(std::string_view text, const GuiStyle& style, float wrapWidth) const override;
    bool Button(Rect rect, std::string_view text) override;
    void Label(Rect rect, std::string_view text, const GuiStyle& style = {}) override;
    bool Toggle(Rect rect, bool& value, std::string_view text) override;
    void FillRect(Rect rect, Color color) override;
    void DrawRectBorder(Rect rect, float thickness, Color color) override;
    void DrawOverlay(const Overlay2D& overlay) override;

    // ImGui draw commands of the last pass.
    int lastDrawCalls() const { return drawCalls_; }

  private:
    ImGuiGui(Window& window, GlRenderer* renderer) : window_(&window), renderer_(renderer) {}
    ImFont* FontFor(const GuiStyle& style) const;
    // Draws a text without recording it (the text of a button or toggle).
    void DrawLabel(Rect rect, std::string_view text, const GuiStyle& style);
    // A stable ImGui id for a control from its kind, text and place (and how often the same
    // control was already drawn in this pass).
    unsigned ControlId(char kind, std::string_view text, Rect rect);

    Window* window_;
    GlRenderer* renderer_;
    ImGuiContext* context_ = nullptr;
    bool sdlStarted_ = false, glStarted_ = false;
    std::map<std::string, ImFont*> fonts_;
    std::map<float, ImFont*> defaultSizes_;  // the default font by baked pixel size
    std::map<unsigned, int> seen_;           // control ids of this pass
    bool inPass_ = false;
    int drawCalls_ = 0;
};

}  // namespace korvel
