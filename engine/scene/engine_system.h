// EngineSystem: a service that takes part in the frame (physics, rendering, GUI, audio,
// window). The engine calls the hooks in its frame order; every hook is optional.
#pragma once

#include <vector>

#include "engine/input/input.h"

namespace korvel {

class Scene;

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    // Start of a frame: add this frame's input events (window backends, timelines).
    virtual void CollectInput(std::vector<InputEvent>& /*events*/) {}
    // One fixed physics step: move bodies, then report contacts and triggers.
    virtual void StepPhysics(Scene& /*scene*/, float /*step*/) {}
    // Cameras, then the AfterCameraRender callbacks.
    virtual void Render(Scene& /*scene*/) {}
    // Around the components' GuiPass callbacks.
    virtual void BeginGui(Scene& /*scene*/) {}
    virtual void EndGui(Scene& /*scene*/) {}
    // After deferred destroys: present the frame, advance audio.
    virtual void EndFrame(Scene& /*scene*/, float /*unscaledDt*/) {}
    // The scene's objects are about to be cleared for a scene load.
    virtual void BeforeSceneClear(Scene& /*scene*/) {}
};

}  // namespace korvel
