// The engine core's own costs: dispatching EveryFrame, loading a large scene file, and
// copying and destroying objects from a template.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/component_api.h"
#include "engine/scene/scene_file.h"

using namespace korvel;

namespace {

// A component with a little state, so the call is not optimised away.
class Ticker : public Component {
  public:
    int ticks = 0;
    float phase = 0;
    void EveryFrame() override {
        ++ticks;
        phase += 0.5f;
    }
    static void Describe(Fields<Ticker>& f) {
        f.Field("ticks", &Ticker::ticks).Field("phase", &Ticker::phase);
    }
};

void RegisterTicker() {
    ComponentTypes::Register<Ticker>("Ticker");
}

// 10,000 components on 1,000 objects; reports nanoseconds per EveryFrame call.
void BM_EveryFrameDispatch(benchmark::State& state) {
    RegisterTicker();
    Engine engine;
    Scene& scene = engine.scene();
    constexpr int kObjects = 1000;
    constexpr int kPerObject = 10;
    for (int i = 0; i < kObjects; ++i) {
        SceneObject& object = scene.CreateObject("Object" + std::to_string(i));
        for (int c = 0; c < kPerObject; ++c) object.AddComponent<Ticker>();
    }
    engine.Frame(1.0f / 60.0f);  // creation callbacks out of the way
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    // Seconds per call, printed with an SI prefix ("15.2n" is 15.2 ns).
    state.counters["per_call"] =
        benchmark::Counter(kObjects * kPerObject, benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

std::string SceneOfObjects(int count) {
    std::string text = "{\"objects\": [";
    for (int i = 0; i < count; ++i) {
        if (i) text += ',';
        text += "{\"name\": \"Object" + std::to_string(i) + "\", \"position\": [" +
                std::to_string(i) +
                ", 0, 1], \"components\": [{\"type\": \"Ticker\", \"fields\": {\"ticks\": " +
                std::to_string(i) + "}}]}";
    }
    return text + "]}";
}

// Parsing and building a scene of 10,000 objects, each with one component.
void BM_LoadSceneOfTenThousandObjects(benchmark::State& state) {
    RegisterTicker();
    const std::string text = SceneOfObjects(10000);
    for (auto _ : state) {
        Engine engine;
        SceneFileResult result = LoadSceneText(engine.scene(), text, "bench.scene.json");
        if (!result.ok) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result.ok);
    }
}

// 10,000 copies of a two-level template, then destroyed at the end of a frame.
void BM_CopyAndDestroyTenThousandFromTemplate(benchmark::State& state) {
    RegisterTicker();
    Engine engine;
    Scene& scene = engine.scene();
    SceneObject& original = scene.CreateObject("Template");
    original.AddComponent<Ticker>();
    SceneObject& child = scene.CreateObject("Lid", &original);
    child.AddComponent<Ticker>();
    original.SetActive(false);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) scene.Destroy(scene.Copy(original));
        engine.Frame(1.0f / 60.0f);
    }
}

}  // namespace

BENCHMARK(BM_EveryFrameDispatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadSceneOfTenThousandObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyAndDestroyTenThousandFromTemplate)->Unit(benchmark::kMillisecond);
