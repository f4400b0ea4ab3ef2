// Frame rate of the OpenGL renderer and the ImGui HUD on a city of 2,000 box buildings and 50
// moving cars at 1280 x 720, under Xvfb with Mesa's llvmpipe on 2 threads. Started without
// KORVEL_BENCH_UNDER_XVFB, the program runs itself again under xvfb-run with that set-up.
// The same city drawn without static batching runs beside it, for the ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/gui/imgui_gui.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/scene/engine.h"
#include "engine/widgets/widgets.h"
#include "engine/window/window.h"
#include "engine/window/window_system.h"

namespace korvel {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kBuildings = 2000, kCars = 50;
constexpr float kBlock = 24;  // metres from one street to the next

struct Bench {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<ImGuiGui> gui;
    Mesh box = BoxMesh({1, 1, 1});
    Mesh ground = QuadMesh(1, 1);
    Texture dial;
    RenderFrame frame;
    std::vector<Vector3> carStart;
    float clock = 0;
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

// The city: buildings on a grid of blocks (four per block), a ground plane, cars on the
// streets, a sun, fog, one driving camera and the HUD.
void BuildCity(Bench& b, bool batched) {
    Random::Seed(7);
    RenderFrame& f = b.frame;
    f = {};
    f.screenWidth = kWidth;
    f.screenHeight = kHeight;
    CameraDesc camera;
    camera.name = "driver";
    camera.position = {0, 6, -20};
    camera.rotation = Quaternion::Euler(8, 20, 0);
    camera.farClip = 600;
    camera.clearColor = {0.55f, 0.7f, 0.85f, 1};
    f.cameras.push_back(camera);
    f.fog = {true, {0.55f, 0.7f, 0.85f, 1}, 0.004f, FogMode::ExponentialSquared, 0, 0};
    LightDesc sun;
    sun.direction = Vector3{0.3f, -1, 0.5f}.Normalized();
    sun.intensity = 0.8f;
    f.lights.push_back(sun);

    DrawMaterial groundMaterial;
    groundMaterial.color = {0.3f, 0.32f, 0.3f, 1};
    DrawItem g = DrawItem::At(&b.ground, {0, 0, 0}, Quaternion::Euler(90, 0, 0),
                              {2000, 2000, 1}, groundMaterial);
    g.isStatic = batched;
    f.items.push_back(g);
    const Color facades[] = {{0.7f, 0.65f, 0.6f, 1}, {0.5f, 0.55f, 0.6f, 1}, {0.8f, 0.75f, 0.7f, 1}};
    int perRow = static_cast<int>(std::ceil(std::sqrt(kBuildings / 4.0)));  // blocks per row
    for (int i = 0; i < kBuildings; ++i) {
        int block = i / 4, corner = i % 4;
        float bx = (block % perRow - perRow / 2) * kBlock, bz = (block / perRow) * kBlock;
        float x = bx + (corner % 2 ? 5.0f : -5.0f), z = bz + (corner / 2 ? 5.0f : -5.0f);
        float h = Random::Range(6.0f, 40.0f);
        DrawMaterial m;
        m.color = facades[i % 3];
        DrawItem item = DrawItem::At(&b.box, {x, h / 2, z}, {}, {8, h, 8}, m);
        item.isStatic = batched;
        f.items.push_back(item);
    }
    b.carStart.clear();
    for (int i = 0; i < kCars; ++i) {
        float lane = (i % 10 - 5) * kBlock + kBlock / 2;
        b.carStart.push_back({lane, 0.75f, static_cast<float>(i / 10) * 30.0f});
        DrawMaterial m;
        m.color = {Random::Range(0.2f, 1.0f), Random::Range(0.0f, 0.5f), Random::Range(0.0f, 0.3f), 1};
        f.items.push_back(DrawItem::At(&b.box, b.carStart.back(), {}, {1.8f, 1.5f, 4.2f}, m));
    }
    b.dial.name = "speedometer";
    b.dial.image = Image::Filled(128, 128, {0.1f, 0.1f, 0.1f, 0.8f});
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (std::abs(std::hypot(x - 64.0f, y - 64.0f) - 60) < 2) b.dial.image.Set(x, y, Color::White());
    b.dial.MarkChanged();
}

// One frame: cars drive on, the renderer draws, the GUI pass draws the HUD, buffers swap.
int DrawFrame(Bench& b) {
    b.clock += 1 / 60.0f;
    RenderFrame& f = b.frame;
    std::size_t firstCar = f.items.size() - kCars;
    for (int i = 0; i < kCars; ++i) {
        Vector3 p = b.carStart[i];
        p.z = std::fmod(p.z + b.clock * 12, 40 * kBlock);
        f.items[firstCar + i].world = Matrix4::TRS(p, {}, {1.8f, 1.5f, 4.2f});
    }
    f.overlay.Clear();
    OverlayItem needle;
    needle.rect = {1100, 560, 8, 60};
    needle.pivot = {0.5f, 1};
    needle.rotation = std::fmod(b.clock * 40, 240) - 120;
    needle.color = Color::Red();
    f.overlay.AddSprite({1040, 560, 128, 128}, &b.dial);
    f.overlay.items.push_back(needle);
    GuiStyle big;
    big.fontSize = 26;
    f.overlay.AddText({1040, 690, 200, 30}, std::to_string(static_cast<int>(b.clock * 40) % 240) + " km/h", big);
    f.overlay.AddText({20, 20, 300, 30}, "Time 01:" + std::to_string(static_cast<int>(b.clock) % 60), big);
    f.overlay.AddText({20, 50, 300, 30}, "Distance 1234 m", big);
    f.overlay.AddText({20, 80, 300, 30}, "Gear D", big);

    b.renderer->Render(f);
    b.gui->BeginPass();
    b.gui->DrawOverlay(f.overlay);
    b.gui->Button({1180, 20, 80, 40}, "Reset");
    b.gui->Label({20, 120, 200, 30}, "Fuel 80 %");
    b.gui->EndPass();
    b.window->SwapBuffers();
    std::vector<WindowEvent> events;
    b.window->PollEvents(events);
    return b.renderer->lastStats().drawCalls;
}

void RunCity(benchmark::State& state, bool batched) {
    Bench& b = Get();
    if (!b.gui) {
        state.SkipWithError("no window with OpenGL 3.3");
        return;
    }
    BuildCity(b, batched);
    DrawFrame(b);  // uploads and batches once
    glFinish();
    int draws = 0;
    for (auto _ : state) {
        draws = DrawFrame(b);
    }
    glFinish();
    const RenderStats& s = b.renderer->lastStats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
    state.counters["draws"] = draws;
    state.counters["gui_draws"] = b.gui->lastDrawCalls();
    state.counters["triangles"] = s.triangles;
    state.counters["culled"] = s.itemsCulled;
    state.counters["batches"] = s.staticBatches;
}

void BM_CityFrame(benchmark::State& state) { RunCity(state, true); }
void BM_CityFrameUnbatched(benchmark::State& state) { RunCity(state, false); }
// The same city as scene objects (a mesh holder and a mesh renderer per building and car, a
// camera, a sun, fog settings and HUD labels) stepped by the engine with the render system:
// what gathering the scene every frame adds to the renderer's own cost.
void BM_CitySceneFrame(benchmark::State& state) {
    Bench& b = Get();
    if (!b.gui) {
        state.SkipWithError("no window with OpenGL 3.3");
        return;
    }
    BuildCity(b, true);
    Engine engine;
    Scene& scene = engine.scene();
    WindowSystem windowSystem(*b.window);
    RenderSystem system(*b.renderer, *b.gui);
    system.SetPresent([&b] { b.window->SwapBuffers(); });
    engine.AddSystem(windowSystem);
    engine.AddSystem(system);

    const CameraDesc& desc = b.frame.cameras[0];
    SceneObject& camObject = scene.CreateObject("Driver");
    camObject.placement().SetPositionAndRotation(desc.position, desc.rotation);
    Camera& cam = camObject.AddComponent<Camera>();
    cam.farClipPlane = desc.farClip;
    cam.backgroundColor = desc.clearColor;
    SceneObject& sun = scene.CreateObject("Sun");
    sun.placement().LookAt(b.frame.lights[0].direction);
    sun.AddComponent<Light>().intensity = b.frame.lights[0].intensity;
    RenderSettings::Current().fog = b.frame.fog;

    std::vector<std::unique_ptr<Material>> materials;
    std::vector<Placement*> cars;
    for (std::size_t i = 0; i < b.frame.items.size(); ++i) {
        const DrawItem& item = b.frame.items[i];
        SceneObject& o = scene.CreateObject("Item");
        MeshHolder& holder = o.AddComponent<MeshHolder>();
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        if (i == 0) {  // the ground
            holder.mesh = PlaneMesh(2000);
        } else {
            holder.mesh = b.box;
            o.placement().SetPosition({item.world.at(0, 3), item.world.at(1, 3), item.world.at(2, 3)});
            o.placement().SetLocalScale({item.world.at(0, 0), item.world.at(1, 1), item.world.at(2, 2)});
        }
        r.isStatic = item.isStatic;
        materials.push_back(std::make_unique<Material>());
        materials.back()->color = item.material.color;
        r.sharedMaterial = materials.back().get();
        if (i + kCars >= b.frame.items.size()) cars.push_back(&o.placement());
    }
    std::vector<TextLabel*> labels;
    for (int i = 0; i < 4; ++i) {
        TextLabel& l = scene.CreateObject("Label").AddComponent<TextLabel>();
        l.rect = {20, 20 + 30.0f * static_cast<float>(i), 300, 30};
        l.fontSize = 26;
        labels.push_back(&l);
    }
    Slider& fuel = scene.CreateObject("Fuel").AddComponent<Slider>();
    fuel.rect = {20, 150, 200, 16};

    float clock = 0;
    auto step = [&] {
        clock += 1 / 60.0f;
        for (int i = 0; i < kCars; ++i) {
            Vector3 p = b.carStart[static_cast<std::size_t>(i)];
            p.z = std::fmod(p.z + clock * 12, 40 * kBlock);
            cars[static_cast<std::size_t>(i)]->SetPosition(p);
        }
        labels[0]->text = std::to_string(static_cast<int>(clock * 40) % 240) + " km/h";
        fuel.SetValue(std::fmod(clock, 1.0f));
        engine.Frame(1 / 60.0f);
    };
    step();  // uploads and batches once
    glFinish();
    for (auto _ : state) step();
    glFinish();
    const RenderStats& s = b.renderer->lastStats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = s.drawCalls;
    state.counters["gui_draws"] = b.gui->lastDrawCalls();
    state.counters["culled"] = s.itemsCulled;
    state.counters["batches"] = s.staticBatches;
    scene.Clear(false);
}

BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_CitySceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_CityFrameUnbatched)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
}  // namespace korvel

int main(int argc, char** argv) {
    if (!std::getenv("KORVEL_BENCH_UNDER_XVFB")) {
        // Run again under a virtual X server with the software rasteriser on 2 threads.
        std::vector<std::string> args = {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", "env",
                                         "KORVEL_BENCH_UNDER_XVFB=1", "LIBGL_ALWAYS_SOFTWARE=1",
                                         "LP_NUM_THREADS=2", "/proc/self/exe"};
        char self[4096] = {};
        ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n > 0) args.back() = std::string(self, static_cast<std::size_t>(n));
        for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
        std::vector<char*> cargs;
        for (auto& a : args) cargs.push_back(a.data());
        cargs.push_back(nullptr);
        execvp("xvfb-run", cargs.data());
        std::perror("cannot start xvfb-run");
        return 1;
    }
    korvel::Log::SetConsoleEnabled(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Leave the window and GL objects to the process end: the context may be gone before
    // static destructors would run.
    std::fflush(stdout);
    std::_Exit(0);
}
