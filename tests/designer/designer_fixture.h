// A designer in a small headless scene: a flat terrain of 1000 x 1000 metres at the origin
// corner, the design camera looking straight down on it, the road graph, a car and its spawn
// point, the headless GUI; mouse clicks are given at world points (x, z) on the ground.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>

#include "designer/tesmo_designer.h"
#include "engine/component_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/render_install.h"
#include "roadgraph/city/register_city_components.h"
#include "roadgraph/tesmo_graph.h"

namespace korvel::testing {

class DesignerFixture : public ::testing::Test {
  protected:
    // Saves and autosaves go to `folder`; none: a folder of the test's own, removed after it.
    explicit DesignerFixture(Vector3 terrainSize = {1000, 100, 1000},
                             std::filesystem::path folder = {})
        : designFolder(std::move(folder)), ownFolder_(designFolder.empty()) {
        Layers::SetName(8, "Terrain");
        Layers::SetName(9, "Cell");
        Layers::SetName(10, "Road");
        Layers::SetName(11, "Node");
        Resources::RegisterEngineKinds();
        Resources::SetRoots({KORVEL_ASSETS_DIR "/resources"});
        RegisterCityComponents();
        InstallPhysics(engine);
        InstallRendering(engine, services, true);
        Scene& scene = engine.scene();
        terrainObject = &scene.CreateObject("Terrain");
        terrainObject->SetLayer(8);
        terrain = &terrainObject->AddComponent<TerrainCollider>();
        terrain->resolution = 65;
        terrain->size = terrainSize;
        graph = &scene.CreateObject("Graph").AddComponent<TesmoGraph>();
        spawn = &scene.CreateObject("Spawn");
        spawn->placement().SetPosition({10, 5, 20});
        car = &scene.CreateObject("Car");
        car->SetActive(false);
        SceneObject& cam = scene.CreateObject("Design Camera");
        cam.SetTag(Camera::kMainCameraTag);
        cam.placement().SetPosition({terrainSize.x / 2, 1200, terrainSize.z / 2});
        cam.placement().SetEulerAngles({90, 0, 0});
        camera = &cam.AddComponent<Camera>();
        camera->farClipPlane = 5000;
        designer = &cam.AddComponent<TesmoDesigner>();
        designer->spawnPoint = spawn;
        designer->fpsCam = car;
        designer->terr = terrain;
        designer->nodeScale = 10;
        designer->spacing = 100;
        if (ownFolder_)
            designFolder = std::filesystem::temp_directory_path() /
                           ("korvel-designs-" + std::to_string(::getpid()) + "-" +
                            std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        designer->designFolder = designFolder.string();
        // Bodies join the physics world at its first step (0.02 s).
        Frames(3);
    }
    ~DesignerFixture() override {
        Layers::ResetNames();
        Resources::Clear();
        Input::Reset();
        std::error_code ec;
        if (ownFolder_) std::filesystem::remove_all(designFolder, ec);
    }

    void Frame(std::vector<InputEvent> events = {}) { engine.Frame(1.0f / 60, events); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // Where a world point appears on the screen (pixels, origin bottom left).
    Vector2 ScreenOf(Vector3 world) const {
        Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static InputEvent Mouse(InputEvent::Type type, int button, Vector2 at) {
        InputEvent e;
        e.type = type;
        e.button = button;
        e.position = at;
        return e;
    }
    static InputEvent KeyEvent(Key key, bool down) {
        InputEvent e;
        e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = key;
        return e;
    }
    // A press in one frame and the release in the next, at a screen point.
    void ClickScreen(int button, Vector2 at, std::vector<InputEvent> extra = {}) {
        extra.push_back(Mouse(InputEvent::Type::MouseDown, button, at));
        Frame(extra);
        Frame({Mouse(InputEvent::Type::MouseUp, button, at)});
    }
    void Click(int button, float x, float z) { ClickScreen(button, ScreenOf({x, 0, z})); }
    void ControlClick(float x, float z) {
        ClickScreen(0, ScreenOf({x, 0, z}), {KeyEvent(Key::LeftControl, true)});
        Frame({KeyEvent(Key::LeftControl, false)});
    }
    // The block 200..500 x 200..500 by right clicks, V0 to V3 counter-clockwise from the
    // corner; V3 stays the current node.
    void Block() {
        Click(1, 200, 200);
        Click(1, 500, 200);
        Click(1, 500, 500);
        Click(1, 200, 500);
        Click(1, 200, 200);
        ASSERT_EQ(graph->cells.Count(), 1);
    }
    // Control held with the key: the designer's shortcuts.
    void ControlKey(Key key) {
        Frame({KeyEvent(Key::LeftControl, true), KeyEvent(key, true)});
        Frame({KeyEvent(key, false), KeyEvent(Key::LeftControl, false)});
    }
    // One of eight random edits of the network by mouse (0..7): right clicks on the ground
    // (0, 1) and on an existing node (2, closes loops), left clicks (3, 4), a Control click
    // (5), a change of mode (6) and a right-button drag (7). Ground points lie within 50..950.
    void RandomEdit(std::mt19937& random, int kind) {
        auto coordinate = [&] { return std::uniform_real_distribution<float>(50, 950)(random); };
        switch (kind) {
            case 0:
            case 1:
                Click(1, coordinate(), coordinate());
                break;
            case 2:
                if (!graph->masterGraph.empty()) {
                    const int i = std::uniform_int_distribution<int>(
                        0, graph->masterGraph.Count() - 1)(random);
                    const Vector3 p = graph->masterGraph[i]->position;
                    Click(1, p.x + 1, p.z);
                }
                break;
            case 3:
            case 4:
                Click(0, coordinate(), coordinate());
                break;
            case 5:
                ControlClick(coordinate(), coordinate());
                break;
            case 6: {
                const UserState modes[] = {UserState::Node, UserState::Road, UserState::Cell};
                designer->ChangeState(modes[std::uniform_int_distribution<int>(0, 2)(random)]);
                break;
            }
            default: {
                const Vector2 from = ScreenOf({coordinate(), 0, coordinate()});
                const Vector2 to = ScreenOf({coordinate(), 0, coordinate()});
                Frame({Mouse(InputEvent::Type::MouseMove, -1, from)});
                Frame({Mouse(InputEvent::Type::MouseDown, 1, from)});
                Frame({Mouse(InputEvent::Type::MouseMove, -1, to)});
                Frame({Mouse(InputEvent::Type::MouseUp, 1, to)});
                break;
            }
        }
    }
    void PressKey(Key key) {
        Frame({KeyEvent(key, true)});
        Frame({KeyEvent(key, false)});
    }
    // A GUI point (origin top left) as a screen point.
    static Vector2 GuiPoint(float x, float y) {
        return {x, static_cast<float>(Screen::height()) - y};
    }

    RenderServices services;
    Engine engine;
    SceneObject* terrainObject = nullptr;
    TerrainCollider* terrain = nullptr;
    TesmoGraph* graph = nullptr;
    SceneObject* spawn = nullptr;
    SceneObject* car = nullptr;
    Camera* camera = nullptr;
    TesmoDesigner* designer = nullptr;
    std::filesystem::path designFolder;

  private:
    bool ownFolder_ = true;
};

}  // namespace korvel::testing
