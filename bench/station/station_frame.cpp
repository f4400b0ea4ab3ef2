// One frame of the subway station "demo" with the train cycle running (the train arriving and
// standing at the platform) and the walker on the move (walking forward while turning, so it
// meets walls, gates and benches): headless in microseconds per frame, and rendered at
// 1280 x 720 under Xvfb with Mesa's llvmpipe on 2 threads in frames per second. Started without
// KORVEL_BENCH_UNDER_XVFB, the program runs itself again under xvfb-run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>

#include "app/korvel_app.h"
#include "bench/common/under_xvfb.h"
#include "engine/audio/audio_system.h"
#include "engine/component_api.h"
#include "engine/physics/physics_system.h"
#include "engine/render/render_install.h"

using namespace korvel;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// 52 s in, reached in frames of 0.1 s: the first train has been announced and is coming in.
constexpr int kWarmUpFrames = 520;

InputEvent Axis(const char* name, float value) {
    InputEvent e;
    e.type = InputEvent::Type::Axis;
    e.axis = name;
    e.value = value;
    return e;
}

void StationFrame(benchmark::State& state, bool headless) {
    const std::filesystem::path assets = KORVEL_ASSETS_DIR;
    Resources::Clear();
    Resources::RegisterEngineKinds();
    Resources::SetRoots({assets / "resources"});
    RegisterAllComponents();
    RenderServices render;
    Engine engine;
    if (auto error = InstallRendering(engine, render, headless)) {
        state.SkipWithError(error->c_str());
        return;
    }
    InstallPhysics(engine);
    InstallAudioSystem(engine, AudioOutput::Headless);
    if (auto error = engine.LoadSceneNow({"demo", assets / "scenes" / "demo.scene.json"})) {
        state.SkipWithError(error->c_str());
        return;
    }
    for (int f = 0; f < kWarmUpFrames; ++f) engine.Frame(0.1f);
    // Forward at full stick while turning slowly: the walker runs circles through the station.
    engine.Frame(kFrame, {Axis("Vertical", 1), Axis("LookX", 0.25f)});
    bench::TimeFrames(state, [&] { engine.Frame(kFrame); });
    engine.Quit();
}

void BM_StationFrameHeadless(benchmark::State& state) {
    StationFrame(state, true);
}
void BM_StationFrameRendered(benchmark::State& state) {
    StationFrame(state, false);
}

}  // namespace

// Fixed counts: the set-up and the warm-up run once per measurement. 1,200 frames are 20 s of
// the cycle (arrival, doors opening, the stop); the rendered run covers 5 s of it.
BENCHMARK(BM_StationFrameHeadless)->Unit(benchmark::kMicrosecond)->Iterations(1200);
BENCHMARK(BM_StationFrameRendered)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

int main(int argc, char** argv) {
    Log::SetConsoleEnabled(false);
    return bench::RunUnderXvfb(argc, argv);
}
