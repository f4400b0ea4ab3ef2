// The collect scene as a player meets it, headless on one core: the menu stands over the
// shipped city, the level loads the collect scene (the whole city raised again, over frames
// with its time budget), a car is chosen and driven up the avenue while 20 bots drive the
// circuits. Figures, from one run:
// - us/frame and fps: the steady playing frame (physics, components, render gathering and
//   the headless renderer, audio, the GUI pass);
// - physics_us, render_us, rest_us: the frame split between the physics system's steps
//   (Bullet and its contact reports), the render system's pass (culling, batching, draw
//   lists) and everything else (the components' callbacks and sequences, the GUI, audio);
// - load_ms: the frame that swaps the menu for the collect scene; raise_ms and raise_frames:
//   wall time and frames until the city stands (frames back to back; at 60 Hz the raising
//   takes raise_frames / 60 seconds behind the selection screen);
// - bots, objects, and the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "app/korvel_app.h"
#include "app/scene_list.h"
#include "bench/common/grid_city.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/render_install.h"
#include "engine/settings/settings_store.h"
#include "game/controller/korvel_game.h"
#include "roadgraph/city/city_from_design.h"
#include "world/car_tags.h"

namespace korvel {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBots = 20;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Two systems that stand before and after all others in the engine's list: the time between
// the first's hook and the second's is what the systems in between spent in that hook.
struct Split {
    Clock::time_point start;
    double physicsMs = 0, renderMs = 0;
};
struct SplitStart : EngineSystem {
    explicit SplitStart(Split& s) : split(s) {}
    void StepPhysics(Scene&, float) override { split.start = Clock::now(); }
    void Render(Scene&) override { split.start = Clock::now(); }
    Split& split;
};
struct SplitEnd : EngineSystem {
    explicit SplitEnd(Split& s) : split(s) {}
    void StepPhysics(Scene&, float) override {
        split.physicsMs += Milliseconds(Clock::now() - split.start);
    }
    void Render(Scene&) override { split.renderMs += Milliseconds(Clock::now() - split.start); }
    Split& split;
};

// Frames until the scene's city stands (at most `limit`); the frames taken, or -1.
int RaiseCity(Engine& engine, int limit) {
    for (int f = 1; f <= limit; ++f) {
        engine.Frame(kFrame);
        const CityFromDesign* city = engine.scene().FindComponentOfType<CityFromDesign>();
        if (city && (city->done || city->refused)) return city->done ? f : -1;
    }
    return -1;
}

void BM_CollectSceneFrame(benchmark::State& state) {
    // One core, as a phone's game thread has.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);

    const std::filesystem::path assets = KORVEL_ASSETS_DIR;
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / "korvel-bench-driving";
    std::filesystem::create_directories(data);
    SettingsStore::SetFolder(data);
    Time::SetScriptedFrames(false);  // the city's raising keeps to its time budget
    Resources::Clear();
    Resources::RegisterEngineKinds();
    Resources::SetRoots({assets / "resources"});
    RegisterAllComponents();

    Split split;
    SplitStart splitStart(split);
    SplitEnd splitEnd(split);
    RenderServices render;
    Engine engine;
    engine.SetSceneList(ReadSceneList(assets / "scenes"));
    engine.AddSystem(splitStart);
    if (auto error = InstallRendering(engine, render, true)) {
        state.SkipWithError(error->c_str());
        return;
    }
    InstallPhysics(engine);
    InstallAudioSystem(engine, AudioOutput::Headless);
    engine.AddSystem(splitEnd);

    const SceneEntry* menu = engine.FindScene("menu");
    if (!menu || engine.LoadSceneNow(*menu) || RaiseCity(engine, 20000) < 0) {
        state.SkipWithError("the menu scene did not load or raise its city");
        return;
    }
    // The level button's load, then the collect scene's own city.
    if (!engine.LoadScene("collect")) {
        state.SkipWithError("no collect scene in the list");
        return;
    }
    const Clock::time_point loadStart = Clock::now();
    engine.Frame(kFrame);
    const double loadMs = Milliseconds(Clock::now() - loadStart);
    const Clock::time_point raiseStart = Clock::now();
    const int raiseFrames = RaiseCity(engine, 20000);
    const double raiseMs = Milliseconds(Clock::now() - raiseStart);
    KorvelGame* game = KorvelGame::Instance.get();
    if (engine.activeSceneName() != "collect" || raiseFrames < 0 || !game) {
        state.SkipWithError("the collect scene did not load or raise its city");
        return;
    }

    game->timeToGameOver = 1e6f;  // the clock never runs out while measuring
    game->Open(0);
    InputEvent throttle;
    throttle.type = InputEvent::Type::KeyDown;
    throttle.key = Key::W;
    engine.Frame(kFrame, {throttle});
    // Past the countdown, until the routes have spawned all their bots.
    std::size_t bots = 0;
    for (int f = 0; f < 60 * 60 && bots < kBots; ++f) {
        engine.Frame(kFrame);
        bots = engine.scene().FindAllByTag(kBotTag).size();
    }
    if (!game->isStart || bots < kBots) {
        state.SkipWithError(
            ("the game did not start with 20 bots (" + std::to_string(bots) + ")").c_str());
        return;
    }

    split = {};
    const Clock::time_point measured = Clock::now();
    for (auto _ : state) engine.Frame(kFrame);
    const double totalMs = Milliseconds(Clock::now() - measured);
    const double frames = static_cast<double>(state.iterations());

    state.counters["fps"] = frames / (totalMs / 1000);
    state.counters["physics_us"] = split.physicsMs * 1000 / frames;
    state.counters["render_us"] = split.renderMs * 1000 / frames;
    state.counters["rest_us"] = (totalMs - split.physicsMs - split.renderMs) * 1000 / frames;
    state.counters["load_ms"] = loadMs;
    state.counters["raise_ms"] = raiseMs;
    state.counters["raise_frames"] = raiseFrames;
    state.counters["bots"] = static_cast<double>(engine.scene().FindAllByTag(kBotTag).size());
    state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
    state.counters["peak_MB"] = bench::PeakMegabytes();
    state.counters["colliders"] =
        static_cast<double>(engine.scene().FindComponentsOfType<Collider>().size());
    if (auto* physics = CurrentPhysicsSystem())
        state.counters["settled"] = static_cast<double>(physics->settledCount());
    engine.Quit();
    SettingsStore::SetFolder({});
}
// One run of a fixed number of frames: the set-up (two cities raised) is too long to repeat.
BENCHMARK(BM_CollectSceneFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvel
