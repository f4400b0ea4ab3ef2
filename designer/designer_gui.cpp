// The designer's GUI pass (the column of buttons, toggles and labels at the left, the quit
// dialogue, help, grid progress and messages, a status line and a log panel) and its world
// line overlays (control-point pentagons, the preview curve, the selected cell's lots, and
// the outline of the node or road under the mouse).
#include <algorithm>

#include "designer/tesmo_designer.h"
#include "engine/gui/gui.h"
#include "engine/render/camera.h"
#include "engine/render/world_lines.h"
#include "roadgraph/city/tesmo_cell.h"
#include "roadgraph/tesmo_graph.h"
#include "roadgraph/tesmo_utils.h"

namespace korvel {

namespace {

constexpr const char* kHelpLines[] = {
    "   Use Left Mouse Button for Selection/Deselection/Move Node if Node Selected.",
    "   Use Right Mouse Button to Create Nodes/Modify Selected Roads.",
    "   Use Left MouseButton+Left/Right Control to Destroy a Node/Road.",
    "   Use W,A,S,D to Pan Camera.",
    "   Use Q,E to Rotate Camera.",
    "   Use F to Change Camera between Camera/Car.",
    "   Use R to Reset Car",
};

constexpr Color kGridProgressTint{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
constexpr Color kGuiSpaceFill{0.8f, 0.8f, 0.95f, 0.25f};
constexpr Color kGuiSpaceBorder{0.8f, 0.8f, 0.95f, 1};
constexpr Color kPanelFill{0.05f, 0.06f, 0.08f, 0.6f};
constexpr Color kStatusText{0.85f, 0.9f, 1, 1};
constexpr Color kLogText{1, 0.85f, 0.55f, 1};
constexpr Color kLogRed{1, 0.35f, 0.3f, 1};  // the lines of the red message
constexpr int kLogPanelLines = 5;
constexpr Rect kFitTerrainRect{10, 400, 100, 30};

// The default decimal text of a whole-number float ("0", "45", "100").
std::string WholeNumber(float v) {
    // The cast cuts the fraction off without rounding: 45.9 gives "45".
    return std::to_string(static_cast<long long>(v));
}

// Appends two end points for each side, and the modulo joins the last point to the first: three
// points give 0-1, 1-2, 2-0. An empty loop adds nothing. Since out is only appended to, several
// loops can share one draw call.
void SegmentsOfLoop(const List<Vector3>& loop, std::vector<Vector3>& out) {
    const int n = loop.Count();
    for (int i = 0; i < n; ++i) {
        out.push_back(loop[i]);
        out.push_back(loop[(i + 1) % n]);
    }
}

}  // namespace

// Each button is tested where it is drawn and acts at once, so the order below matters: a press
// can change the selection or the graph that later lines read in the same pass.
void TesmoDesigner::GuiPass() {
    Gui& gui = CurrentGui();
    const Vector2 screen = gui.ScreenSize();
    // Halved as whole numbers to keep the dialogue on whole pixels: a width of 1365 gives 682.
    const float w2 = static_cast<float>(static_cast<int>(screen.x) / 2);
    const float h2 = static_cast<float>(static_cast<int>(screen.y) / 2);
    if (quitMenu) {
        if (gui.Button(Rect(w2 - 25, h2, 50, 50), "Quit?")) {
            QuitFiles();  // leaving the designer is a clean quit too
            // The scene is changed last because QuitFiles may still write an autosave from the
            // live graph and terrain.
            Engine::Current().LoadScene(1);
        } else if (gui.Button(Rect(w2 - 25, h2 - 50, 50, 50), "Play?"))
            quitMenu = false;
    }
    if (gui.Button(helpButtonRect, "Help")) help = !help;
    DrawRestoreOffer();
    if (help) {
        // A dark backing so the white lines read over a light sky.
        float width = 0, height = Gui::kFlowOrigin.y;
        // The lines are measured before any is drawn, since the backing has to lie under them. The
        // widest line sets its width, and each line adds its own height plus the flow spacing.
        for (const char* line : kHelpLines) {
            const Vector2 size = gui.TextSize(line, {}, screen.x);
            width = std::max(width, size.x);
            height += size.y + Gui::kFlowSpacing;
        }
        gui.FillRect(Rect(0, 0, width + 2 * Gui::kFlowOrigin.x + 8, height + 4), kPanelFill);
        for (const char* line : kHelpLines) gui.FlowLabel(line);
        // Help takes the place of the rest of the pass: the column, the file list and the log
        // panel are neither drawn nor clickable while it is open.
        return;
    }
    gui.Label(Rect(10, 5, 100, 30), "Camera Height");
    gui.Label(curStateRect, "Current State: " + curState);
    const Vector2 mouse = Input::mousePosition();
    // The mouse counts y from the bottom and the GUI from the top: on a screen 720 high, a mouse y
    // of 700 is a GUI y of 20.
    const Vector2 mouseGui{mouse.x, screen.y - mouse.y};
    if (state == UserState::Road) {
        userRect.x = mouseGui.x - userRect.width / 2;
        userRect.y = mouseGui.y - userRect.height / 2;
    }
    if (visualizeGUISpace) {
        TesmoUtils::DrawScreenRect(gui, guiSpace, kGuiSpaceFill);
        TesmoUtils::DrawScreenRectBorder(gui, guiSpace, 2, kGuiSpaceBorder);
    }
    // EveryFrame skips world clicks while activeGUI is set. It is worked out afresh here, before
    // DrawFilePanel, which can still raise it when the mouse is over the open list outside
    // guiSpace.
    const bool overGui = guiSpace.Contains(mouseGui);
    if (overGui != activeGUI) activeGUI = overGui;
    gui.Toggle(Rect(60, 120, 80, 30), hideNodes, "Hide Nodes");
    gui.Toggle(Rect(60, 180, 80, 30), hideCells, "Hide Cells");
    if (gui.Button(nodeButtonRect, "Node"))
        ChangeState(UserState::Node);
    else if (gui.Button(roadButtonRect, "Road"))
        ChangeState(UserState::Road);
    else if (gui.Button(cellButtonRect, "Cell"))
        ChangeState(UserState::Cell);
    if (showGridProgress) {
        gui.SetTint(kGridProgressTint);
        gui.Label(Rect(150, 210, x, y), WholeNumber(gridProgress) + "%");
        // A tint stays in force until the next SetTint, so it is put back before the following
        // controls are drawn.
        gui.SetTint(Color::White());
    }
    // The button is the last condition, so it is not even drawn once the graph has a node or a
    // grid city is running. The sequence name has to match the one ReleaseSelections passes to
    // StopSequence.
    if (graph && graph->masterGraph.empty() && !gridRunning_ && gui.Button(gridButton, "Grid City"))
        StartSequence(CreateGridCity(), "CreateGridCity");
    if (gui.Button(clearCellsRect, "Clear Graph")) {
        // A running grid city would go on connecting destroyed nodes: it stops first.
        ReleaseSelections();
        if (graph) graph->ClearGraph();
        // This works only after ReleaseSelections has cleared gridRunning_, because CommitStep
        // records nothing while a grid city is running. If the cleared graph equals the current
        // state of the history, no step is added either.
        CommitStep();
    }
    // Beyond the column's documented controls: a way for the user to ask for the terrain fit
    // that the per-frame pass performs on request.
    if (gui.Button(kFitTerrainRect, "Fit Terrain")) updateTerrain = true;
    DrawFilePanel();
    DrawDriveButtons();
    if (counting) {
        gui.SetTint(Color{1, 0, 0, 1});
        gui.Label(Rect(10, 30, x, y), logs);
    }
    // Tested after the buttons above, since clearing the graph or opening a design releases the
    // selected cell.
    if (curCell) {
        if (gui.Button(regenerateCell, "Regenerate")) {
            curCell->UpdateCell();
            CommitStep();
        }
        gui.Label(cellBuildType, buildType);
        // These three are requests rather than lasting settings: EveryFrame applies a toggle that
        // is on to the selected cell and switches it off again.
        gui.Toggle(Rect(10, 270, 80, 30), downtownToggle, "Downtown");
        gui.Toggle(Rect(10, 300, 80, 30), industrialToggle, "Industrial");
        gui.Toggle(Rect(10, 330, 80, 30), residentialToggle, "Residential");
    }
    gui.SetTint(Color::White());
    DrawStatusAndLogPanel();
}

// The figures are counted from the graph in each pass, so no edit has to keep a counter in step.
// Without a graph they all read 0.
void TesmoDesigner::DrawStatusAndLogPanel() {
    Gui& gui = CurrentGui();
    const Vector2 screen = gui.ScreenSize();
    int nodes = 0, roads = 0, blocks = 0, lots = 0;
    if (graph) {
        nodes = graph->masterGraph.Count();
        roads = graph->graphEdges.Count();
        // Empty entries are not counted. A cell of another type than TesmoCell counts as a block
        // but adds no lots.
        for (const Ref<GraphCell>& c : graph->cells) {
            if (!c) continue;
            ++blocks;
            if (auto* cell = dynamic_cast<TesmoCell*>(c.get())) lots += cell->lots.Count();
        }
    }
    const std::string status = "Nodes: " + std::to_string(nodes) +
                               "   Roads: " + std::to_string(roads) +
                               "   Blocks: " + std::to_string(blocks) +
                               "   Lots: " + std::to_string(lots) + "   Mode: " + curState;
    const Rect statusRect(150, screen.y - 26, screen.x - 160, 22);
    gui.FillRect(statusRect, kPanelFill);
    GuiStyle statusStyle;
    statusStyle.color = kStatusText;
    statusStyle.alignment = TextAlign::MiddleLeft;
    gui.Label(Rect(statusRect.x + 8, statusRect.y, statusRect.width - 8, statusRect.height), status,
              statusStyle);
    if (logHistory_.empty()) return;
    const int shown = std::min<int>(kLogPanelLines, static_cast<int>(logHistory_.size()));
    const float lineHeight = 18;
    // The panel is placed upwards from the status line. On a screen 720 high the status line
    // starts at 694, so five lines give a top of 694 - 4 - 90 - 8 = 592 and a height of 98,
    // leaving a gap of 4. A screen 1280 wide gives 1120, held to 900.
    const Rect panel(150, statusRect.y - 4 - lineHeight * shown - 8,
                     std::clamp(screen.x - 160, 520.0f, 900.0f), lineHeight * shown + 8);
    gui.FillRect(panel, kPanelFill);
    GuiStyle logStyle;
    logStyle.color = kLogText;
    logStyle.wordWrap = false;
    for (int i = 0; i < shown; ++i) {
        // Picks the newest lines, oldest of them on top: with 12 lines kept and 5 shown, the
        // indices run from 7 to 11.
        const std::size_t at = logHistory_.size() - static_cast<std::size_t>(shown - i);
        const LogLine& line = logHistory_[at];
        logStyle.color = line.red ? kLogRed : kLogText;
        gui.Label(Rect(panel.x + 8, panel.y + 4 + lineHeight * static_cast<float>(i),
                       panel.width - 16, lineHeight),
                  line.text, logStyle);
    }
}

// Both materials are made together on first use, so testing the hover material answers for the lot
// material too.
void TesmoDesigner::EnsureLineMaterials() {
    if (!hoverMaterial_) {
        hoverMaterial_ = std::make_shared<Material>();
        hoverMaterial_->color = Color{1, 0.85f, 0.2f, 1};
        lotMaterial_ = std::make_shared<Material>();
        lotMaterial_->color = Color{0.3f, 1, 0.6f, 1};
    }
}

// With a design camera set, other cameras get no overlays; without one, each camera that calls
// this does.
void TesmoDesigner::AfterCameraRender(Camera& camera) {
    if (designCam && &camera != designCam.get()) return;
    if (curRoad) DrawRoadLines();
    if (curCell) DrawCellLots();
    EnsureLineMaterials();
    // The node or road under the mouse gets an outline, so the user sees what a click picks.
    if (hoverNode_) {
        // The ring is lifted by 1 to stand clear of the node's base height. Its radius follows the
        // node scale but is at least 4: a scale of 5 would give 3 and is raised to 4, a scale of
        // 10 gives 6.
        List<Vector3> ring =
            TesmoUtils::PlotCircle(hoverNode_->placement().position() + Vector3(0, 1, 0),
                                   std::max(nodeScale * 0.6f, 4.0f), 16);
        std::vector<Vector3> segments;
        SegmentsOfLoop(ring, segments);
        DrawLines(hoverMaterial_.get(), segments, false);
    }
    // The selected road is left out, as DrawRoadLines already marks it. Fewer than two points make
    // no segment.
    if (hoverRoad_ && (!curRoad || &curRoad->object() != hoverRoad_.get()))
        if (auto* road = hoverRoad_->GetComponent<TesmoRoad>();
            road && road->origPoints.Count() >= 2) {
            std::vector<Vector3> segments;
            // A road is an open line, so it is not closed as SegmentsOfLoop would do: four points
            // give three segments.
            for (int i = 0; i + 1 < road->origPoints.Count(); ++i) {
                segments.push_back(road->origPoints[i] + Vector3(0, 1, 0));
                segments.push_back(road->origPoints[i + 1] + Vector3(0, 1, 0));
            }
            DrawLines(hoverMaterial_.get(), segments, false);
        }
}

void TesmoDesigner::DrawRoadLines() {
    std::vector<Vector3> segments;
    // The first and last points get no pentagon: of four points, only 1 and 2 are marked.
    for (int i = 1; i + 1 < roadPoints.Count(); ++i) {
        if (!roadPoints[i]) continue;
        SegmentsOfLoop(
            TesmoUtils::PlotCircle(roadPoints[i]->placement().position(), roadEditRadius, 5),
            segments);
    }
    if (!segments.empty()) DrawLines(GlineMat.get(), segments, false);
    if (roadLines.Count() >= 1) {
        // AfterUpdate computes roadLines from the markers' present positions, so the curve follows
        // a drag before the road itself is replotted.
        std::vector<Vector3> curve;
        for (int i = 0; i + 1 < roadLines.Count(); ++i) {
            curve.push_back(roadLines[i]);
            curve.push_back(roadLines[i + 1]);
        }
        DrawLines(GlineMat.get(), curve, false);
    }
}

void TesmoDesigner::DrawCellLots() {
    std::vector<Vector3> segments;
    for (const TesmoLot& lot : curCell->lots) SegmentsOfLoop(lot.lotPrint, segments);
    // Needed here as well, because AfterCameraRender calls this before making the materials
    // itself, and lotMaterial_ is the fallback when GlineMat is not set.
    EnsureLineMaterials();
    DrawLines(GlineMat ? GlineMat.get() : lotMaterial_.get(), segments, false);
}

}  // namespace korvel
