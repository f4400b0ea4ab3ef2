// The render system: the engine's rendering step. Every frame it collects the scene's
// cameras, renderers, lights, fog and widgets into a RenderFrame from a registry of the live
// ones (no walk of the scene; static renderers are taken in only when they change); runs
// AfterCameraRender on the components of each camera's object, camera by camera in render order,
// with the lines they draw going to that camera; and hands the frame to the renderer. Around the
// GUI passes it opens the GUI, draws the widget overlay under the controls, and closes it (with the
// headless GUI, a left mouse press of the frame's input clicks the controls there). At the end of
// the frame it can keep a capture of the screen, then presents (swaps) through a hook.
// Works the same with the OpenGL and the headless backends.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/gui/gui.h"
#include "engine/render/render_registry.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_frame.h"
#include "engine/render/texture_cache.h"
#include "engine/render/widget_overlay.h"
#include "engine/scene/engine_system.h"

namespace korvel {

class Camera;

class RenderSystem final : public EngineSystem {
  public:
    // Neither is owned; both must outlive the system. The GUI becomes the current GUI.
    RenderSystem(Renderer& renderer, Gui& gui);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void Render(Scene& scene) override;
    void BeginGui(Scene& scene) override;
    void EndGui(Scene& scene) override;
    void EndFrame(Scene& scene, float unscaledDt) override;
    void BeforeSceneClear(Scene& scene) override;

    // Called after this frame's drawing, before it is presented (a window's buffer swap).
    void SetPresent(std::function<void()> present) { present_ = std::move(present); }
    // Keeps a capture of the screen at the end of every frame from now on (for a screenshot
    // of the last frame); the newest one is held.
    void CaptureFrames(bool on) { capture_ = on; }
    const std::optional<Image>& lastCapture() const { return lastCapture_; }

    // The last frame handed to the renderer, and where its widgets stood.
    const RenderFrame& lastFrame() const { return frame_; }
    const WidgetOverlay& widgets() const { return widgets_; }
    Renderer& renderer() { return *renderer_; }
    Gui& gui() { return *gui_; }
    TextureCache& textures() { return textures_; }
    // Null before the first frame.
    const RenderRegistry* registry() const { return registry_.get(); }
    const StaticSceneKeeper& statics() const { return statics_; }

  private:
    void ForgetRetired();

    Renderer* renderer_;
    Gui* gui_;
    TextureCache textures_;
    std::unique_ptr<Mesh> spriteQuad_;
    // The live render components of the scene being drawn, made at the first frame.
    std::unique_ptr<RenderRegistry> registry_;
    StaticSceneKeeper statics_;
    RenderFrame frame_;
    WidgetOverlay widgets_;
    std::function<void()> present_;
    bool capture_ = false;
    bool inGui_ = false;
    std::optional<Image> lastCapture_;
};

}  // namespace korvel
