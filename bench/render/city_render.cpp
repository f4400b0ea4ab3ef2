// Frame rate of the generated city on the OpenGL renderer with the ImGui HUD at 1280 x 720,
// under Xvfb with Mesa's llvmpipe on 2 threads: a 10 x 10 block grid city raised by the road
// graph and marked static, 20 drawn bots driving round the blocks, the camera following one
// of them, sky, fog and (at high quality) the sun's shadows. High and low quality run in the
// same process, one after the other. Started without KORVEL_BENCH_UNDER_XVFB, the program
// runs itself again under xvfb-run with that set-up.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/grid_city.h"
#include "bench/common/under_xvfb.h"
#include "engine/gui/imgui_gui.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/settings/settings_store.h"
#include "engine/widgets/widgets.h"
#include "engine/window/window.h"
#include "engine/window/window_system.h"

namespace korvel {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Bench {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<ImGuiGui> gui;
};

Bench& Get() {
    static Bench* b = [] {
        auto* b = new Bench();
        WindowSettings s;
        s.title = "korvel city benchmark";
        s.width = kWidth;
        s.height = kHeight;
        s.resizable = false;
        s.vsync = false;
        b->window = Window::Open(s);
        if (!b->window) return b;
        b->renderer = GlRenderer::Create(b->window->dialect());
        if (b->renderer) b->gui = ImGuiGui::Create(*b->window, b->renderer.get());
        return b;
    }();
    return *b;
}

// A chase camera behind and above a car, moved after the frame's updates.
class ChaseCamera : public Component {
  public:
    Ref<SceneObject> car;
    void AfterUpdate() override {
        if (!car) return;
        const Placement& c = car->placement();
        Vector3 back = c.forward();
        back.y = 0;
        back = back.Normalized();
        placement().SetPosition(c.position() - back * 9 + Vector3{0, 3.5f, 0});
        placement().LookAt(c.position() + back * 6 + Vector3{0, 1, 0});
    }
};

void RunCity(benchmark::State& state, GraphicsQuality quality) {
    Bench& b = Get();
    if (!b.gui) {
        state.SkipWithError("no window with OpenGL 3.3");
        return;
    }
    // The quality is stored like a player's choice, in a folder of the bench's own.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvel-bench-" + std::to_string(::getpid()));
    SettingsStore::SetFolder(folder);
    Graphics::SetQuality(quality);

    Engine engine;
    Scene& scene = engine.scene();
    WindowSystem windowSystem(*b.window);
    RenderSystem system(*b.renderer, *b.gui);
    system.SetPresent([&b] { b.window->SwapBuffers(); });
    engine.AddSystem(windowSystem);
    engine.AddSystem(system);
    InstallPhysics(engine);

    RenderSettings& look = RenderSettings::Current();
    look.fog = {true, {0.68f, 0.76f, 0.86f, 1}, 0.004f, FogMode::ExponentialSquared, 0, 0};
    look.ambient = {0.42f, 0.43f, 0.48f, 1};
    look.sky.enabled = true;
    look.shadows.enabled = true;
    SceneObject& sun = scene.CreateObject("Sun");
    sun.placement().SetEulerAngles({50, 40, 0});
    sun.AddComponent<Light>().intensity = 0.95f;

    bench::RaiseGridCity(engine, 11, true, true);
    SceneObject& camera = scene.CreateObject("Chase");
    camera.SetTag(Camera::kMainCameraTag);
    camera.AddComponent<Camera>().farClipPlane = 800;
    camera.AddComponent<ChaseCamera>().car = scene.FindByName("Bot0");
    std::vector<TextLabel*> labels;
    for (int i = 0; i < 4; ++i) {
        TextLabel& l = scene.CreateObject("Label").AddComponent<TextLabel>();
        l.rect = {20, 20 + 30.0f * static_cast<float>(i), 300, 30};
        l.fontSize = 26;
        l.text = "Distance 1234 m";
        labels.push_back(&l);
    }
    Slider& fuel = scene.CreateObject("Fuel").AddComponent<Slider>();
    fuel.rect = {20, 150, 200, 16};

    float clock = 0;
    auto step = [&] {
        clock += 1 / 60.0f;
        labels[0]->text = std::to_string(static_cast<int>(clock * 40) % 240) + " km/h";
        fuel.SetValue(std::fmod(clock, 1.0f));
        engine.Frame(1 / 60.0f);
    };
    for (int i = 0; i < 10; ++i) step();  // uploads, batches and the first shadows
    glFinish();
    bench::TimeFrames(state, step);
    glFinish();
    const RenderStats& s = b.renderer->lastStats();
    state.counters["draws"] = s.drawCalls;
    state.counters["gui_draws"] = b.gui->lastDrawCalls();
    state.counters["shadow_casters"] = s.shadowCasters;
    state.counters["triangles"] = s.triangles;
    state.counters["batches"] = s.staticBatches;
    state.counters["objects"] = static_cast<double>(scene.objectCount());
    state.counters["peak_MB"] = bench::PeakMegabytes();
    scene.Clear(false);
    SettingsStore::SetFolder({});
    std::filesystem::remove_all(folder);
}

void BM_CityFrameQualityHigh(benchmark::State& state) {
    RunCity(state, GraphicsQuality::High);
}
void BM_CityFrameQualityLow(benchmark::State& state) {
    RunCity(state, GraphicsQuality::Low);
}

BENCHMARK(BM_CityFrameQualityHigh)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK(BM_CityFrameQualityLow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

}  // namespace
}  // namespace korvel

int main(int argc, char** argv) {
    const int status = korvel::bench::RunUnderXvfb(argc, argv);
    // Leave the window and GL objects to the process end: the context may be gone before
    // static destructors would run.
    std::fflush(stdout);
    std::_Exit(status);
}
