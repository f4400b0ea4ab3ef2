// One playing frame of the driving game, headless: the pick-up test track with the controller,
// the heads-up display, the sound player and 40 pick-up items, after the countdown has run.
// Measured three ways: the whole engine frame; the same without the physics system (no car
// simulation); and the components alone, with neither physics nor the render system.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/korvel_app.h"
#include "engine/audio/audio_system.h"
#include "engine/component_api.h"
#include "engine/physics/physics_system.h"
#include "engine/render/render_install.h"
#include "engine/resources/object_template.h"
#include "engine/scene/scene_file.h"
#include "engine/settings/settings_store.h"
#include "game/controller/korvel_game.h"

using namespace korvel;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kItems = 40;

void PlayingFrame(benchmark::State& state, bool withPhysics, bool withRendering) {
    const std::filesystem::path assets = KORVEL_ASSETS_DIR;
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "korvel-bench-data";
    std::filesystem::create_directories(data);
    SettingsStore::SetFolder(data);
    Resources::Clear();
    Resources::RegisterEngineKinds();
    Resources::SetRoots({assets / "resources"});
    RegisterAllComponents();

    RenderServices render;
    Engine engine;
    if (auto error = withRendering ? InstallRendering(engine, render, true) : std::nullopt) {
        state.SkipWithError(error->c_str());
        return;
    }
    if (withPhysics) InstallPhysics(engine);
    InstallAudioSystem(engine, AudioOutput::Headless);
    if (auto error =
            engine.LoadSceneNow({"drive_items", assets / "scenes" / "drive_items.scene.json"})) {
        state.SkipWithError(error->c_str());
        return;
    }
    // Items off the road, so none is picked while measuring.
    auto* spot = Resources::Load<ObjectTemplate>("Items/PassengerSpot");
    if (!spot || !spot->root()) {
        state.SkipWithError("no Items/PassengerSpot template");
        return;
    }
    for (int i = 0; i < kItems; ++i)
        engine.scene().Copy(*spot->root(), nullptr, Vector3(40.0f + 5.0f * i, 0, 40.0f),
                            Quaternion::Identity());
    engine.Frame(kFrame);
    KorvelGame* game = KorvelGame::Instance.get();
    if (!game) {
        state.SkipWithError("the scene has no game controller");
        return;
    }
    game->timeToGameOver = 1e6f;  // the clock never runs out while measuring
    game->Open(0);
    for (int f = 0; f < 5 * 60; ++f) engine.Frame(kFrame);  // past the countdown
    if (!game->isStart) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) engine.Frame(kFrame);
    engine.Quit();
    SettingsStore::SetFolder({});
}

void BM_PlayingFrame(benchmark::State& state) {
    PlayingFrame(state, true, true);
}
void BM_PlayingFrameWithoutPhysics(benchmark::State& state) {
    PlayingFrame(state, false, true);
}
void BM_PlayingFrameComponentsOnly(benchmark::State& state) {
    PlayingFrame(state, false, false);
}

}  // namespace

BENCHMARK(BM_PlayingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayingFrameWithoutPhysics)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayingFrameComponentsOnly)->Unit(benchmark::kMicrosecond);
