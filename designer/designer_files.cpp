// The designer's history and files: each edit of the network recorded as a step (undo, redo)
// and written to the rolling autosave; designs saved to and loaded from the design folder,
// the shipped city and the empty terrain opened; the file list and the restore offer in the
// GUI.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "designer/design_files.h"
#include "designer/tesmo_designer.h"
#include "engine/gui/gui.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "roadgraph/city/city_from_design.h"
#include "roadgraph/city/city_terrain.h"
#include "roadgraph/city/graph_design.h"
#include "roadgraph/city/tesmo_cell.h"
#include "roadgraph/tesmo_graph.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kListedFiles = 8;
constexpr const char* kShippedEntry = "Shipped city";
constexpr const char* kEmptyEntry = "Empty terrain";
constexpr Rect kSaveRect{10, 440, 60, 30};
constexpr Rect kLoadRect{75, 440, 60, 30};
// The file list stands beside the column with its foot at a fixed height: a long list grows
// upwards and stays clear of the log panel.
constexpr float kListX = 150, kListBottom = 580, kListWidth = 260, kListRow = 26;
constexpr Color kListFill{0.05f, 0.06f, 0.08f, 0.8f};

bool ControlHeld() {
    return Input::GetKey(Key::LeftControl) || Input::GetKey(Key::RightControl);
}

// A resource path beside the resource folders (assets/), then in them, as it stands else.
std::string ResolveResourceFile(const std::string& file) {
    for (const fs::path& root : Resources::roots())
        for (const fs::path& base : {root.parent_path(), root}) {
            std::error_code ec;
            if (fs::is_regular_file(base / file, ec)) return (base / file).string();
        }
    return file;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

DesignTerrain TesmoDesigner::TerrainNow() const {
    DesignTerrain t;
    if (!terr) return t;
    t.present = true;
    t.origin = terr->object().placement().position();
    t.size = terr->size;
    t.resolution = terr->resolution;
    t.mapHeights = TerrainHeights();
    // A sample that is no number would make the file unreadable: it is written as the ground.
    for (float& h : t.mapHeights)
        if (!std::isfinite(h)) h = 0;
    t.inlineHeights = true;
    return t;
}

namespace {
std::size_t SampleCount(const TerrainCollider& t) {
    const std::size_t r = static_cast<std::size_t>(std::max(t.resolution, 0));
    return r * r;
}
}  // namespace

std::vector<float> TesmoDesigner::TerrainHeights() const {
    if (!terr) return {};
    std::vector<float> h(terr->heights.begin(), terr->heights.end());
    h.resize(SampleCount(*terr), 0.0f);  // a short list reads as 0 beyond its end
    return h;
}

void TesmoDesigner::RestoreTerrainHeights(const std::vector<float>& heights) {
    if (!terr || heights.size() != SampleCount(*terr) || heights == TerrainHeights()) return;
    WriteTerrainHeights(heights);
}

void TesmoDesigner::WriteTerrainHeights(const std::vector<float>& heights) {
    terr->heights = List<float>(heights.begin(), heights.end());
    // Written once more through SetHeights, so the body and the renderer take the new map.
    terr->SetHeights(0, 0, terr->GetHeights(0, 0, terr->resolution, terr->resolution));
}

CityDesign TesmoDesigner::CurrentDesign(bool withTerrain) const {
    CityDesign d = graph ? DesignFromGraph(*graph) : CityDesign{};
    d.name = currentFile_.empty() ? "Design" : fs::path(currentFile_).stem().stem().string();
    if (withTerrain) d.terrain = TerrainNow();
    return d;
}

void TesmoDesigner::StartFiles() {
    startTerrain_ = TerrainNow();
    history_.Reset(CurrentDesign(false), TerrainHeights());
    const fs::path folder = DesignFolder(designFolder);
    raising_ = object().scene().FindComponentOfType<CityFromDesign>();
    historyWaits_ = raising_ && !raising_->done;
    // Back from driving the design, the designer was left on purpose: nothing to offer.
    restoreOffer = !historyWaits_ && AutosaveOutlivedQuit(folder);
    recovered_ = (folder / kAutosaveName).string();
    if (restoreOffer)
        Notice("The last session ended without quitting: its autosave can be restored.");
}

void TesmoDesigner::QuitFiles() {
    if (autosaved_) Autosave();
    const fs::path folder = DesignFolder(designFolder);
    std::error_code ec;
    std::string error;
    if ((autosaved_ || fs::exists(folder / kAutosaveName, ec)) && !MarkCleanQuit(folder, error))
        Log::Warning(error);
}

void TesmoDesigner::Autosave() {
    // The offered design is moved aside before the first autosave would replace it; a session
    // that changes nothing leaves the folder as it found it.
    const fs::path folder = DesignFolder(designFolder);
    if (restoreOffer && recovered_ == (folder / kAutosaveName).string())
        recovered_ = KeepRecovered(folder).string();
    std::string error;
    if (!WriteDesignFile(folder / kAutosaveName, CurrentDesign(true), error)) {
        Log::Warning("Autosave failed: " + error);
        return;
    }
    autosaved_ = true;
}

void TesmoDesigner::CommitStep() {
    if (!graph || gridRunning_ || historyWaits_) return;
    if (history_.Record(CurrentDesign(false), TerrainHeights())) Autosave();
}

void TesmoDesigner::FrameDesign() {
    if (!designCam || !graph || graph->masterGraph.empty()) return;
    Vector3 lo = graph->masterGraph.front()->position, hi = lo;
    for (const Ref<TesmoNode>& n : graph->masterGraph) {
        lo = Min(lo, n->position);
        hi = Max(hi, n->position);
    }
    const Vector3 middle = (lo + hi) * 0.5f;
    Placement& p = designCam->object().placement();
    const Vector3 forward = p.forward(), from = p.position();
    if (forward.y > -0.05f || from.y <= middle.y) return;  // not looking down on it
    const Vector3 seen = from + forward * ((from.y - middle.y) / -forward.y);
    p.SetPosition(from + Vector3(middle.x - seen.x, 0, middle.z - seen.z));
}

void TesmoDesigner::ReleaseSelections() {
    if (curData) {
        curData->ChangeMaterial(nodeMaterial.get());
        curData = nullptr;
    }
    DeselectRoad();
    ReleaseCurCell();
    if (gridRunning_) {
        StopSequence("CreateGridCity");
        gridRunning_ = false;
        showGridProgress = false;
    }
}

void TesmoDesigner::ShapeTerrain(const DesignTerrain& t) {
    if (!terr) return;
    terr->object().placement().SetPosition(t.origin);
    terr->size = t.size;
    terr->resolution = t.resolution;
    WriteTerrainHeights(CityTerrainHeights(t));
    xResolution = zResolution = t.resolution;
}

bool TesmoDesigner::ApplyDesign(const CityDesign& design, std::string& error) {
    if (!graph) {
        error = "no road graph";
        return false;
    }
    ReleaseSelections();
    const CityDesign before = CurrentDesign(design.terrain.present);
    const auto start = std::chrono::steady_clock::now();
    if (design.terrain.present) ShapeTerrain(design.terrain);
    if (RebuildGraphFromDesign(*graph, design, nodeScale, error, !design.terrain.present)) {
        lastRestoreMs = MillisecondsSince(start);
        return true;
    }
    if (before.terrain.present) ShapeTerrain(before.terrain);
    std::string again;
    if (!RebuildGraphFromDesign(*graph, before, nodeScale, again))
        Log::Error("The design before could not be raised again: " + again);
    return false;
}

bool TesmoDesigner::ApplyState(const CityDesign& design, const std::vector<float>& heights,
                               std::string& error) {
    // The terrain first, so that the design is raised on the ground it was made on.
    const std::vector<float> heightsBefore = TerrainHeights();
    RestoreTerrainHeights(heights);
    if (ApplyDesign(design, error)) return true;
    RestoreTerrainHeights(heightsBefore);
    return false;
}

bool TesmoDesigner::UndoStep() {
    // A grid city still being laid is no step yet: undoing it goes back to before it began.
    if (gridRunning_) {
        std::string error;
        const CityDesign before = history_.current();
        if (ApplyState(before, history_.currentHeights(), error)) return true;
        ShowLogs("Cannot undo: " + error);
        return false;
    }
    return MoveInHistory(true);
}

bool TesmoDesigner::RedoStep() {
    return !gridRunning_ && MoveInHistory(false);
}

bool TesmoDesigner::MoveInHistory(bool back) {
    const CityDesign* state = back ? history_.Undo() : history_.Redo();
    if (!state) {
        Notice(back ? "Nothing to undo" : "Nothing to redo");
        return false;
    }
    std::string error;
    if (ApplyState(*state, history_.currentHeights(), error)) return true;
    // The step stays where it was.
    if (back)
        history_.Redo();
    else
        history_.Undo();
    ShowLogs(std::string(back ? "Cannot undo: " : "Cannot redo: ") + error);
    return false;
}

bool TesmoDesigner::SaveDesign() {
    const fs::path folder = DesignFolder(designFolder);
    const fs::path file = currentFile_.empty() ? NextDesignPath(folder) : fs::path(currentFile_);
    const CityDesign design = CurrentDesign(true);
    // A file that would be refused when loaded is not written (a value past the reader's
    // bounds): the design stays on screen and the reason is shown.
    const CityDesignResult check =
        ReadCityDesign(WriteCityDesign(design), file.filename().string());
    if (!check.ok()) {
        ShowLogs("Cannot save " + check.error);
        return false;
    }
    std::string error;
    if (!WriteDesignFile(file, design, error)) {
        ShowLogs("Cannot save: " + error);
        return false;
    }
    currentFile_ = file.string();
    Notice("Saved " + file.filename().string());
    return true;
}

bool TesmoDesigner::LoadChecked(const CityDesignResult& read, const std::string& file) {
    // The red line names the file alone; the log has the whole path.
    const std::string name = fs::path(file).filename().string();
    if (!read.ok()) {
        Log::Warning(read.error);
        const std::string& e = read.error;
        ShowLogs("Cannot load " + (e.rfind(file, 0) == 0 ? name + e.substr(file.size()) : e));
        return false;
    }
    std::string error;
    if (!ApplyDesign(*read.design, error)) {
        Log::Warning(file + ": " + error);
        ShowLogs("Cannot load " + name + ": " + error);
        return false;
    }
    history_.Reset(CurrentDesign(false), TerrainHeights());
    Autosave();
    FrameDesign();
    Notice("Loaded " + fs::path(file).filename().string());
    return true;
}

bool TesmoDesigner::LoadDesign(const std::string& file) {
    if (!LoadChecked(ReadCityDesignFile(file), file)) return false;
    currentFile_ = file;
    return true;
}

bool TesmoDesigner::OpenShippedCity() {
    if (!LoadChecked(ReadCityDesignFile(ResolveResourceFile(shippedDesign)), shippedDesign))
        return false;
    currentFile_.clear();  // saving makes a file of the user's own, never over the shipped one
    return true;
}

void TesmoDesigner::OpenEmptyTerrain() {
    CityDesign empty;
    empty.terrain = startTerrain_;
    empty.nodeCount = 0;
    std::string error;
    if (!ApplyDesign(empty, error)) ShowLogs(error);
    currentFile_.clear();
    history_.Reset(CurrentDesign(false), TerrainHeights());
    Autosave();
}

bool TesmoDesigner::RestoreAutosave() {
    restoreOffer = false;
    if (!LoadChecked(ReadCityDesignFile(recovered_), recovered_)) return false;
    currentFile_.clear();
    return true;
}

void TesmoDesigner::FileKeys() {
    if (historyWaits_ && (!raising_ || raising_->done)) {
        raising_ = nullptr;
        historyWaits_ = false;
        // Back from a drive the steps before it can still be undone; the design raised again
        // is the state they end in.
        if (historyAfterDrive_) {
            history_ = std::move(*historyAfterDrive_);
            historyAfterDrive_.reset();
        } else {
            history_.Reset(CurrentDesign(false), TerrainHeights());
        }
    }
    if (!ControlHeld()) return;
    if (Input::GetKeyDown(Key::Z)) UndoStep();
    if (Input::GetKeyDown(Key::Y)) RedoStep();
    if (Input::GetKeyDown(Key::S)) SaveDesign();
    if (Input::GetKeyDown(Key::O)) {
        if (fileList)
            fileList = false;
        else
            OpenFileList();
    }
}

void TesmoDesigner::OpenFileList() {
    listedFiles_.clear();
    for (const fs::path& p : ListDesigns(DesignFolder(designFolder), kListedFiles))
        listedFiles_.push_back(p.string());
    fileList = true;
}

void TesmoDesigner::DrawFilePanel() {
    Gui& gui = CurrentGui();
    if (gui.Button(kSaveRect, "Save")) SaveDesign();
    if (gui.Button(kLoadRect, "Load")) {
        if (fileList)
            fileList = false;
        else
            OpenFileList();
    }
    if (!fileList) return;
    const int rows = 2 + static_cast<int>(listedFiles_.size());
    const float height = kListRow * static_cast<float>(rows) + 34;
    const Rect panel(kListX, kListBottom - height, kListWidth, height);
    gui.FillRect(panel, kListFill);
    gui.Label(Rect(panel.x + 8, panel.y + 4, panel.width - 16, 24), "Open a design");
    const Vector2 mouse = Input::mousePosition();
    // Clicks on the list are the list's, not the world's.
    if (panel.Contains({mouse.x, gui.ScreenSize().y - mouse.y})) activeGUI = true;
    auto row = [&](int i) {
        return Rect(panel.x + 6, panel.y + 30 + kListRow * static_cast<float>(i), panel.width - 12,
                    kListRow - 2);
    };
    std::string chosen;
    if (gui.Button(row(0), kShippedEntry)) chosen = kShippedEntry;
    if (gui.Button(row(1), kEmptyEntry)) chosen = kEmptyEntry;
    for (std::size_t i = 0; i < listedFiles_.size(); ++i)
        if (gui.Button(row(2 + static_cast<int>(i)), fs::path(listedFiles_[i]).filename().string()))
            chosen = listedFiles_[i];
    if (chosen.empty()) return;
    fileList = false;
    if (chosen == kShippedEntry)
        OpenShippedCity();
    else if (chosen == kEmptyEntry)
        OpenEmptyTerrain();
    else
        LoadDesign(chosen);
}

void TesmoDesigner::DrawRestoreOffer() {
    if (!restoreOffer) return;
    Gui& gui = CurrentGui();
    const Vector2 screen = gui.ScreenSize();
    const Rect panel(screen.x / 2 - 200, screen.y / 2 - 110, 400, 100);
    gui.FillRect(panel, kListFill);
    const Vector2 mouse = Input::mousePosition();
    if (panel.Contains({mouse.x, screen.y - mouse.y})) activeGUI = true;
    GuiStyle style;
    style.alignment = TextAlign::MiddleCenter;
    gui.Label(Rect(panel.x, panel.y + 6, panel.width, 24),
              "The designer did not quit cleanly last time.", style);
    gui.Label(Rect(panel.x, panel.y + 28, panel.width, 24), "Restore the autosaved design?", style);
    if (gui.Button(Rect(panel.x + 60, panel.y + 58, 120, 30), "Restore")) {
        RestoreAutosave();
    } else if (gui.Button(Rect(panel.x + 220, panel.y + 58, 120, 30), "Discard")) {
        restoreOffer = false;
        std::string error;
        if (!MarkCleanQuit(DesignFolder(designFolder), error)) Log::Warning(error);
    }
}

}  // namespace korvel
