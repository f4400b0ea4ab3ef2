// Loading a scene file of many sibling objects: the cost per object stays flat from 25,000 to
// 400,000 objects (the reader is one linear pass; the library's callback parser with its
// depth limit re-scanned the parent list at every object's end). Compare the per-object
// times across the sizes, or the big-O line Google Benchmark fits.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/component_api.h"
#include "engine/scene/scene_file.h"

using namespace korvel;

namespace {

std::string SiblingsScene(long long n) {
    std::string text = R"({"objects": [)";
    text.reserve(static_cast<std::size_t>(n) * 64);
    for (long long i = 0; i < n; ++i) {
        if (i) text += ",";
        text += R"({"name": "Object)" + std::to_string(i) +
                R"(", "position": [1, 2, 3], "tag": "Untagged"})";
    }
    return text + "]}";
}

void BM_LoadSiblingObjects(benchmark::State& state) {
    const std::string text = SiblingsScene(state.range(0));
    for (auto _ : state) {
        Engine engine;
        SceneFileResult result = LoadSceneText(engine.scene(), text, "siblings.scene.json");
        if (!result.ok) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result.ok);
        state.PauseTiming();
        engine.scene().Clear(false);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.counters["time_per_object"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_LoadSiblingObjects)
    ->Arg(25'000)
    ->Arg(100'000)
    ->Arg(400'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
