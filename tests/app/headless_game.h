// The korvel executable's start-up, in-process and headless: resources, components, the
// headless renderer, physics and audio, the scene list of assets/. For tests and tools that
// step a real scene frame by frame and look at it between frames (the soak, bad scene data).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/korvel_app.h"
#include "app/scene_list.h"
#include "engine/audio/audio_system.h"
#include "engine/component_api.h"
#include "engine/physics/physics_system.h"
#include "engine/render/render_install.h"

namespace korvel::testing {

class HeadlessGame {
  public:
    HeadlessGame() {
        const std::filesystem::path assets = KORVEL_ASSETS_DIR;
        engine.SetSceneList(ReadSceneList(assets / "scenes"));
        Resources::Clear();
        Resources::RegisterEngineKinds();
        Resources::SetRoots({assets / "resources"});
        RegisterAllComponents();
        startError = InstallRendering(engine, render, true);
        InstallPhysics(engine);
        InstallAudioSystem(engine, AudioOutput::Headless);
    }
    ~HeadlessGame() { engine.Quit(); }

    // A scene of the list by name, or a scene file; the reason when it was refused.
    std::optional<std::string> Load(const std::string& nameOrFile) {
        if (startError) return startError;
        if (const SceneEntry* e = engine.FindScene(nameOrFile)) return engine.LoadSceneNow(*e);
        return engine.LoadSceneNow(SceneEntry{"file", nameOrFile});
    }

    // The driving scenes' opening: start tapped at frame 5, throttle held from frame 6.
    static std::vector<InputEvent> DrivingInput(long long frame) {
        std::vector<InputEvent> events;
        if (frame == 5) {
            InputEvent tap;
            tap.type = InputEvent::Type::Tap;
            tap.widget = "UI/Select/Start";
            events.push_back(tap);
        }
        if (frame == 6) {
            InputEvent w;
            w.type = InputEvent::Type::KeyDown;
            w.key = *KeyFromName("w");
            events.push_back(w);
        }
        return events;
    }

    RenderServices render;  // outlives the engine, whose systems use it
    Engine engine;
    std::optional<std::string> startError;
};

}  // namespace korvel::testing
