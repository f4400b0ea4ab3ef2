// One frame of the subway station "demo" with the train cycle running (the train arriving and
// standing at the platform) and the walker on the move (walking forward while turning, so it
// meets walls, gates and benches): headless in microseconds per frame, and rendered at
// 1280 x 720 under Xvfb with Mesa's llvmpipe on 2 threads in frames per second. Started without
// KORVEL_BENCH_UNDER_XVFB, the program runs itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/korvel_app.h"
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
    for (auto _ : state) engine.Frame(kFrame);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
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
    if (!std::getenv("KORVEL_BENCH_UNDER_XVFB")) {
        // Run again under a virtual X server with the software rasteriser on 2 threads.
        std::vector<std::string> args = {"xvfb-run",
                                         "-a",
                                         "-s",
                                         "-screen 0 1280x720x24",
                                         "env",
                                         "KORVEL_BENCH_UNDER_XVFB=1",
                                         "LIBGL_ALWAYS_SOFTWARE=1",
                                         "LP_NUM_THREADS=2",
                                         "/proc/self/exe"};
        char self[4096] = {};
        ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n > 0) args.back() = std::string(self, static_cast<std::size_t>(n));
        for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
        std::vector<char*> cargs;
        for (std::string& a : args) cargs.push_back(a.data());
        cargs.push_back(nullptr);
        execvp("xvfb-run", cargs.data());
        std::perror("cannot start xvfb-run");
        return 1;
    }
    Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
