// Driving the design and exporting its meshes. "Drive" writes the design (design_capture.h)
// and a driving scene for it (drive_scene.h) into the data folder's "drive" folder and loads
// that scene; the design, the terrain's heights and the camera wait in memory, and the next
// designer scene raises them again, so "Menu" in the game comes back to the design as it was.
// The scene file stays there for `korvel --scene FILE`. "Export" writes the city's meshes as
// "export/city.gltf" in the data folder.
#include <algorithm>
#include <cmath>
#include <optional>

#include "designer/city_export.h"
#include "designer/design_capture.h"
#include "designer/design_files.h"
#include "designer/drive_scene.h"
#include "designer/tesmo_designer.h"
#include "engine/gui/gui.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/terrain_renderer.h"
#include "engine/scene/scene_file.h"
#include "engine/settings/durable_file.h"
#include "roadgraph/city/city_circuits.h"
#include "roadgraph/city/city_from_design.h"
#include "roadgraph/city/tesmo_cell.h"
#include "roadgraph/tesmo_graph.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

// The game's driving scenes the design can be driven in, and the GUI's names for them.
struct DriveMode {
    const char* scene;
    const char* label;
};
constexpr DriveMode kDriveModes[] = {
    {"collect", "Collect"}, {"fuel", "Fuel"}, {"checkpoints", "Checkpoints"}};
// Below the column's save and load buttons.
constexpr Rect kDriveModeRect{10, 520, 130, 30};
constexpr Rect kDriveRect{10, 555, 60, 30};
constexpr Rect kExportRect{75, 555, 65, 30};
constexpr float kStartAlong = 0.25f;  // of the first lane segment of the start circuit
constexpr float kStartLift = 0.3f;    // metres above the road

// What waits for the designer while its design is driven.
struct DriveReturn {
    std::string designFile;
    std::vector<std::vector<float>> heights, original;
    int resolution = 0;
    Vector3 cameraPosition;
    Quaternion cameraRotation;
    std::string mode;
    DesignHistory history;  // undo and redo carry on after the drive
};

std::optional<DriveReturn>& PendingReturn() {
    static std::optional<DriveReturn> pending;
    return pending;
}

float CircuitLength(const TrafficCircuit& c) {
    float length = 0;
    for (std::size_t i = 0; i < c.points.size(); ++i)
        length += (c.points[(i + 1) % c.points.size()] - c.points[i]).Magnitude();
    return length;
}

// The longest circuit: the tour round the whole city when there is one.
const TrafficCircuit* StartCircuit(const std::vector<TrafficCircuit>& circuits) {
    const TrafficCircuit* best = nullptr;
    for (const TrafficCircuit& c : circuits)
        if (c.points.size() >= 2 && (!best || CircuitLength(c) > CircuitLength(*best))) best = &c;
    return best;
}

// Samples per side of a terrain pad that reaches past both kerbs of the widest road from any
// point of its centre line.
int RoadPadArea(const TesmoGraph& graph, const TerrainCollider& terrain) {
    float widest = 0;
    for (const Ref<SceneObject>& o : graph.roads)
        if (const auto* road = o ? o->GetComponent<TesmoRoad>() : nullptr)
            widest = std::max(widest, road->roadWidth);
    const float sample = terrain.size.x / static_cast<float>(std::max(terrain.resolution - 1, 1));
    if (!(sample > 0)) return 0;
    const int reach = static_cast<int>(std::ceil(std::min(widest / 2 / sample, 64.0f)));
    return 2 * reach + 1;
}

std::size_t ModeIndex(const std::string& scene) {
    std::size_t i = 0;
    while (i < std::size(kDriveModes) && scene != kDriveModes[i].scene) ++i;
    return i;
}

}  // namespace

void TesmoDesigner::NextDriveMode() {
    driveMode = kDriveModes[(ModeIndex(driveMode) + 1) % std::size(kDriveModes)].scene;
}

void TesmoDesigner::DrawDriveButtons() {
    Gui& gui = CurrentGui();
    const std::size_t mode = ModeIndex(driveMode);
    if (gui.Button(kDriveModeRect,
                   std::string("Mode: ") + (mode < std::size(kDriveModes) ? kDriveModes[mode].label
                                                                          : driveMode.c_str())))
        NextDriveMode();
    if (gui.Button(kDriveRect, "Drive")) DriveDesign();
    if (gui.Button(kExportRect, "Export")) ExportCity();
}

bool TesmoDesigner::DriveDesign() {
    auto refuse = [this](const std::string& why) {
        Log::Warning("Drive: " + why);
        ShowLogs(why);
        return false;
    };
    if (!graph || graph->roads.empty()) return refuse("Nothing to drive yet: lay some roads first");
    if (gridRunning_) return refuse("Wait for the grid city to be laid");
    if (const auto* raising = object().scene().FindComponentOfType<CityFromDesign>();
        raising && !raising->done && !raising->refused)
        return refuse("Wait for the design to be raised again");
    for (const Ref<GraphCell>& c : graph->cells)
        if (const auto* cell = dynamic_cast<const TesmoCell*>(c.get()); cell && cell->processing())
            return refuse("Wait for the blocks to finish their buildings");
    if (!terr) return refuse("There is no terrain to drive on");
    const std::vector<TrafficCircuit> circuits = CityCircuits(GraphCircuitNetwork(*graph), 5, true);
    const TrafficCircuit* route = StartCircuit(circuits);
    if (!route) return refuse("No block to drive round: close some roads into a block first");
    const SceneEntry* modeScene = Engine::Current().FindScene(driveMode);
    if (!modeScene) return refuse("No driving scene \"" + driveMode + "\"");
    const fs::path folder = DataFolder() / "drive";
    if (folder == "drive") return refuse("There is no data folder to write the drive into");

    DriveSetup setup;
    setup.designFile = (folder / "design.city.json").string();
    const Vector3 a = route->points[0], b = route->points[1];
    setup.start = a + (b - a) * kStartAlong;
    setup.heading = std::atan2(b.x - a.x, b.z - a.z) * 180 / kPi;
    const auto road = Physics::Raycast(setup.start + Vector3(0, slopeHeight, 0), Vector3::Down(),
                                       slopeHeight * 2, roadMask2);
    setup.start.y = (road ? road->point.y : setup.start.y) + kStartLift;
    setup.placeMinLength = CircuitLength(*route) * 0.9f;
    setup.terrain.origin = terr->object().placement().position();
    setup.terrain.size = terr->size;
    setup.terrain.resolution = terr->resolution;
    // The ground of the drive is fitted to the roads ("Fit Terrain"), so no hill stands over a
    // road; the designer's own terrain is left as it stands.
    const std::vector<std::vector<float>> asItStands =
        terr->GetHeights(0, 0, terr->resolution, terr->resolution);
    // Its pads are made wide enough for the widest road, so no verge of grass covers a kerb.
    const int padArea = terrainHeightArea;
    terrainHeightArea = std::max(padArea, RoadPadArea(*graph, *terr));
    UpdateTerrainToAllPaths();
    terrainHeightArea = padArea;
    setup.terrain.heights.assign(terr->heights.begin(), terr->heights.end());
    terr->SetHeights(0, 0, asItStands);
    if (const auto* ground = terr->object().GetComponent<TerrainRenderer>();
        ground && ground->material)
        setup.terrain.material = ground->material->path();

    std::string text, error;
    if (!ReadTextFile(modeScene->file, text, error)) return refuse(error);
    nlohmann::json mode = nlohmann::json::parse(text, nullptr, false, true);
    nlohmann::json scene = DrivingSceneForDesign(std::move(mode), setup, error);
    if (scene.is_null()) return refuse(modeScene->file.string() + ": " + error);
    const fs::path sceneFile = folder / "drive.scene.json";
    if (!WriteFileDurably(setup.designFile, WriteCityDesign(CaptureDesign(*graph, *this)).dump(1),
                          error) ||
        !WriteFileDurably(sceneFile, scene.dump(1), error))
        return refuse("Cannot write the drive: " + error);

    DriveReturn back;
    back.designFile = setup.designFile;
    back.resolution = terr->resolution;
    back.heights = asItStands;
    back.original = originalHeights;
    back.mode = driveMode;
    back.history = history_;
    if (designCam) {
        back.cameraPosition = designCam->object().placement().position();
        back.cameraRotation = designCam->object().placement().rotation();
    }
    PendingReturn() = std::move(back);
    Log::Info("Drive: " + sceneFile.string());
    Engine::Current().LoadScene(SceneEntry{"drive", sceneFile});
    return true;
}

void TesmoDesigner::RestoreAfterDrive() {
    std::optional<DriveReturn> back = std::move(PendingReturn());
    PendingReturn().reset();
    if (!back || !graph) return;
    driveMode = back->mode;
    historyAfterDrive_ = std::move(back->history);
    if (terr && terr->resolution == back->resolution) {
        terr->SetHeights(0, 0, back->heights);
        if (!back->original.empty()) originalHeights = back->original;
    }
    if (designCam) {
        designCam->object().placement().SetPosition(back->cameraPosition);
        designCam->object().placement().SetRotation(back->cameraRotation);
    }
    auto& raise = object().scene().CreateObject("Design").AddComponent<CityFromDesign>();
    raise.designFile = back->designFile;
    raise.graph = graph;
    raise.forDriving = false;
    raise.markStatic = false;
    raise.makeCircuits = false;
    raise.nodeScale = nodeScale;
}

std::string TesmoDesigner::ExportCity() {
    const fs::path folder = DataFolder();
    if (!graph || folder.empty()) {
        ShowLogs("Nothing to export");
        return {};
    }
    const fs::path file = folder / "export" / "city.gltf";
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (!WriteGltf(file.string(), CityMeshParts(*graph, terr ? &terr->object() : nullptr))) {
        Log::Warning("Export: cannot write " + file.string());
        ShowLogs("Cannot write " + file.string());
        return {};
    }
    Notice("Exported to " + file.string());  // the log line and the log panel
    return file.string();
}

}  // namespace korvel
