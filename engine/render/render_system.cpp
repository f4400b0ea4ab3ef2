#include "engine/render/render_system.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/gui/headless_gui.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/render_plan.h"
#include "engine/render/render_settings.h"
#include "engine/render/retired_resources.h"
#include "engine/render/scene_frame.h"
#include "engine/render/world_lines.h"
#include "engine/scene/scene.h"

namespace korvel {

RenderSystem::RenderSystem(Renderer& renderer, Gui& gui)
    : renderer_(&renderer),
      gui_(&gui),
      spriteQuad_(std::make_unique<Mesh>(DoubleSidedQuadMesh(1, 1))) {
    SetCurrentGui(gui_);
    SetRetireListening(true);
    RenderSettings::Reset();
    Graphics::ReloadQuality();
    TakeDrawnLines();
}

RenderSystem::~RenderSystem() {
    renderer_->ForgetMesh(spriteQuad_.get());
    textures_.Clear();
    ForgetRetired();
    SetRetireListening(false);
    if (CurrentGuiOrNull() == gui_) SetCurrentGui(nullptr);
}

void RenderSystem::ForgetRetired() {
    for (const Mesh* m : TakeRetiredMeshes()) renderer_->ForgetMesh(m);
    for (const Texture* t : TakeRetiredTextures()) renderer_->ForgetTexture(t);
}

void RenderSystem::Render(Scene& scene) {
    textures_.DropDeadSprites();
    ForgetRetired();
    frame_.screenWidth = Screen::width();
    frame_.screenHeight = Screen::height();
    if (!registry_ || registry_->scene() != &scene) {
        registry_ = std::make_unique<RenderRegistry>(scene);
        statics_ = StaticSceneKeeper{};
    }
    std::vector<Camera*> cameras;
    CollectCameras(*registry_, frame_, cameras);

    // Lines drawn so far this frame go through every camera; those drawn after a camera has
    // rendered, through that camera only.
    frame_.lines = TakeDrawnLines();
    std::vector<Handle> handles;
    for (Camera* c : cameras) handles.push_back(c->handle());
    for (int index : CameraOrder(frame_)) {
        auto* camera =
            static_cast<Camera*>(Registered::Resolve(handles[static_cast<std::size_t>(index)]));
        if (!camera || !camera->isActiveAndEnabled()) continue;
        std::vector<Handle> comps;
        for (const auto& c : camera->object().components()) comps.push_back(c->handle());
        SetLineCamera(index);
        Camera::SetCurrent(camera);
        for (Handle h : comps) {
            auto* c = static_cast<Component*>(Registered::Resolve(h));
            auto* cam =
                static_cast<Camera*>(Registered::Resolve(handles[static_cast<std::size_t>(index)]));
            if (!c || !cam || !c->isActiveAndEnabled()) continue;
            scene.Guard(*c, "AfterCameraRender", [c, cam] { c->AfterCameraRender(*cam); });
        }
    }
    Camera::SetCurrent(nullptr);
    SetLineCamera(-1);
    for (LineBatch& b : TakeDrawnLines()) frame_.lines.push_back(std::move(b));

    // The scene's things are gathered after the callbacks, so nothing they destroyed at once
    // is in the frame.
    ForgetRetired();
    // The cameras gathered above, less any a callback switched off or destroyed.
    std::vector<Camera*> enabled;
    for (Handle h : handles)
        if (auto* c = static_cast<Camera*>(Registered::Resolve(h)); c && c->isActiveAndEnabled())
            enabled.push_back(c);
    CollectDrawables(*registry_, frame_, textures_, *spriteQuad_, Camera::MainOf(enabled));
    statics_.Update(*registry_, textures_, frame_);
    widgets_ = BuildWidgetOverlay(
        registry_->WidgetObjects(),
        {static_cast<float>(frame_.screenWidth), static_cast<float>(frame_.screenHeight)},
        textures_);
    renderer_->Render(frame_);
}

void RenderSystem::BeginGui(Scene&) {
    // Without a window the GUI hears of no mouse: a left press of this frame's input (a played
    // timeline, a test) is a click at that point of the screen, in this pass.
    if (auto* headless = dynamic_cast<HeadlessGui*>(gui_);
        headless && Input::GetMouseButtonDown(0)) {
        Vector2 p = Input::mousePosition();
        headless->ClickAt({p.x, headless->ScreenSize().y - p.y});
    }
    gui_->BeginPass();
    inGui_ = true;
    gui_->DrawOverlay(widgets_.overlay);
}

void RenderSystem::EndGui(Scene&) {
    if (!inGui_) return;
    inGui_ = false;
    gui_->EndPass();
}

void RenderSystem::EndFrame(Scene&, float unscaledDt) {
    if (std::isfinite(unscaledDt) && unscaledDt > 0)
        frame_.sky.time = std::fmod(frame_.sky.time + unscaledDt, 1e5f);
    if (capture_) lastCapture_ = renderer_->Capture();
    if (present_) present_();
}

void RenderSystem::BeforeSceneClear(Scene&) {
    RenderSettings::Reset();
    frame_.statics.reset();
}

}  // namespace korvel
