// A running engine with headless rendering, GUI, audio and physics, stepped one physics step
// (0.02 s) per frame, and the station's pieces made in code: bodies, clips, key presses.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/component_api.h"
#include "engine/gui/headless_gui.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/register_render_components.h"
#include "engine/render/render_system.h"
#include "station/register_station_components.h"
#include "tests/engine/audio/audio_test_support.h"

namespace korvel::testing {

class StationTest : public ::testing::Test {
  protected:
    static constexpr float kStep = 0.02f;

    StationTest() : renders(renderer, gui) {
        engine.AddSystem(renders);
        RegisterRenderComponents();
        RegisterPhysicsComponents();
        RegisterAudioComponents();
        RegisterStationComponents();
    }

    // Frames of one physics step each; `events` go to the first of them.
    void Step(int frames = 1, const std::vector<InputEvent>& events = {}) {
        for (int i = 0; i < frames; ++i)
            engine.Frame(kStep, i == 0 ? events : std::vector<InputEvent>{});
    }
    void Seconds(double s) { Step(static_cast<int>(s / kStep + 0.5)); }
    double Now() const { return Time::time(); }

    // E goes down in the next frame and up in the one after.
    void PressE() {
        InputEvent down;
        down.key = Key::E;
        Step(1, {down});
        InputEvent up;
        up.type = InputEvent::Type::KeyUp;
        up.key = Key::E;
        Step(1, {up});
    }

    // A body that moves only when placed (a kinematic capsule), tagged as asked.
    SceneObject& Body(const std::string& name, Vector3 at, const std::string& tag = "Player") {
        SceneObject& o = scene.CreateObject(name);
        o.SetTag(tag);
        o.placement().SetPosition(at);
        auto& c = o.AddComponent<CapsuleCollider>();
        c.radius = 0.3f;
        c.height = 1.8f;
        c.center = {0, 0.9f, 0};
        o.AddComponent<RigidBody>().isKinematic = true;
        return o;
    }
    BoxCollider& Zone(SceneObject& o, Vector3 size, Vector3 center = {}) {
        auto& c = o.AddComponent<BoxCollider>();
        c.isTrigger = true;
        c.size = size;
        c.center = center;
        return c;
    }
    Ref<AudioClip> Clip(const std::string& name, double seconds = 1) {
        clips.push_back(std::make_unique<AudioClip>(test::ToneClip(name, seconds)));
        clips.back()->SetName(name);
        return clips.back().get();
    }
    // The headless voices now playing whose clip has this name.
    int Playing(const std::string& clip) const {
        int n = 0;
        for (const HeadlessVoice& v : audio.headless()->voices())
            if (v.playing && v.clip && v.clip->name == clip) ++n;
        return n;
    }
    const GuiRecord* Label(std::string_view text) const {
        return gui.Find(GuiRecord::Kind::Label, text);
    }

    std::vector<std::unique_ptr<AudioClip>> clips;  // outlive the engine's sources
    Engine engine;
    HeadlessRenderer renderer;
    HeadlessGui gui;
    RenderSystem renders;
    PhysicsSystem& physics = InstallPhysics(engine);
    AudioSystem& audio = InstallAudioSystem(engine, AudioOutput::Headless);
    Scene& scene = engine.scene();
};

}  // namespace korvel::testing
