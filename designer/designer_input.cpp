// The designer's per-frame pass (mouse and keys turned into edits of the road graph) and its
// after-update pass (the selected cell's parameters kept in bounds, the preview curve).
#include <algorithm>

#include "designer/tesmo_designer.h"
#include "engine/audio/audio_listener.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "roadgraph/city/graph_design.h"
#include "roadgraph/city/tesmo_cell.h"
#include "roadgraph/tesmo_graph.h"
#include "roadgraph/tesmo_utils.h"

namespace korvel {

namespace {

bool ControlHeld() {
    return Input::GetKey(Key::LeftControl) || Input::GetKey(Key::RightControl);
}

// Needs a real hit: callers test the optional first.
const std::string& HitTag(const RayHit& h) {
    return h.collider->object().tag();
}

// The three building-type requests of the GUI, in the order they are applied.
struct BuildTypeRequest {
    // A pointer to member lets the table name a toggle without a designer at hand; EveryFrame
    // applies it to itself with this->*.
    bool TesmoDesigner::*toggle;
    int buildingType;
    const char* label;
};
constexpr BuildTypeRequest kBuildTypeRequests[] = {
    {&TesmoDesigner::downtownToggle, 0, "BuildingType: Downtown"},
    {&TesmoDesigner::industrialToggle, 1, "BuildingType: Industrial"},
    {&TesmoDesigner::residentialToggle, 2, "BuildingType: Residential"},
};

}  // namespace

// A missing main camera gives the same empty result as a ray that meets nothing, so callers have
// one case to handle. The mask decides what can be hit.
std::optional<RayHit> TesmoDesigner::Pick(LayerMask mask) const {
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    CameraRay ray = cam->ScreenPointToRay(Input::mousePosition());
    return Physics::Raycast(ray.origin, ray.direction, std::numeric_limits<float>::infinity(),
                            mask);
}

// Reads the stored hit, so a Pick must be assigned to it first. The collider sits on a child
// object; the node is looked up by the name of the parent.
TesmoNode* TesmoDesigner::PickedNode() const {
    if (!hit || !graph) return nullptr;
    SceneObject* parent = hit->collider->object().parent();
    return parent ? graph->FindNode(parent->name()) : nullptr;
}

// Settings and keys are handled first and work even with the mouse over the GUI; clicks on the
// world come last, behind the activeGUI and car camera tests. Without a graph nothing here runs,
// the file keys included.
void TesmoDesigner::EveryFrame() {
    if (!graph) return;
    TesmoGraph& g = *graph;
    // curHideNodes remembers what was last applied, so the graphics are switched only in the frame
    // where the toggle changes.
    if (hideNodes && !curHideNodes) {
        curHideNodes = true;
        g.DisableNodeGraphics();
    } else if (!hideNodes && curHideNodes) {
        curHideNodes = false;
        g.EnableNodeGraphics();
    }
    if (hideCells && !curHideCells) {
        curHideCells = true;
        g.DisableCellGraphics();
    } else if (!hideCells && curHideCells) {
        curHideCells = false;
        g.EnableCellGraphics();
    }
    for (const BuildTypeRequest& r : kBuildTypeRequests) {
        if (!(this->*r.toggle)) continue;
        // Cleared before the cell is tested, so a request made with no cell selected is dropped
        // and does not strike the next cell picked. If several are set in one frame, the last in
        // the table wins.
        this->*r.toggle = false;
        if (!curCell) continue;
        curCell->parameters.buildingType = r.buildingType;
        buildType = r.label;
        curCell->UpdateCell();
        CommitStep();
    }
    if (Input::GetKeyDown(Key::Escape) && !quitMenu) quitMenu = true;
    if (curRoad) DragControlPoint();
    if (nodeScale != curNodeScale) UpdateNodeScales();
    if (counting) {
        // curTime is not set back here, so a later message needs it reset or it would vanish at
        // once.
        if (curTime >= displayTime)
            counting = false;
        else
            curTime += Time::frameTime();
    }
    // Without a car there is nothing to switch to: the design camera stays on.
    if (Input::GetKeyDown(Key::F) && fpsCam) {
        // This is the state before the key press: true means the car camera was on and the view
        // now returns to the design camera.
        const bool driving = fpsCam->activeSelf();
        if (designCam) designCam->SetEnabled(driving);
        if (designList) designList->SetEnabled(driving);
        fpsCam->SetActive(!driving);
        if (driving) {
            g.EnableNodeGraphics();
            g.EnableCellGraphics();
        } else {
            g.DisableNodeGraphics();
            g.DisableCellGraphics();
        }
    }
    if (Input::GetKeyDown(Key::R)) ResetCar();
    FileKeys();
    if (Input::GetKeyDown(Key::F5)) DriveDesign();
    if (updateTerrain) {  // "Fit Terrain": a step of its own, undone as any other
        UpdateTerrainToAllPaths();
        updateTerrain = false;
        // A fit that changes only the ground still counts as a step, because Record compares the
        // heights as well as the design text.
        CommitStep();
    }
    // Runs after the keys and the terrain fit, since undo or loading can replace the very objects
    // that were under the mouse.
    UpdateHover();
    if (activeGUI) return;
    // World edits only while the design camera looks at the world.
    if (fpsCam && fpsCam->activeSelf()) return;
    switch (state) {
        case UserState::Cell:
            CellModeInput();
            break;
        case UserState::Road:
            RoadModeInput();
            break;
        case UserState::Node:
            NodeModeInput();
            break;
    }
}

// A drag has three phases: the press looks for a control point, holding the button moves only its
// marker, and the release replots the road. The costly work and the history step thus happen once
// for each drag.
void TesmoDesigner::DragControlPoint() {
    TesmoRoad& road = *curRoad;
    if (Input::GetMouseButtonDown(1)) {
        FindSelectedObjects();
    } else if (Input::GetMouseButton(1)) {
        if (!selectedPoint) return;
        // When the ray meets nothing the marker stays where it last was.
        if (std::optional<RayHit> h = Pick(roadMask)) {
            hit = h;
            selectedPoint->placement().SetPosition(h->point);
        }
    } else if (Input::GetMouseButtonUp(1) && selectedPoint) {
        // The index is checked against the road's present points before it is used. The whole
        // point list is then handed to ReplotRoad with one entry replaced.
        if (pointInt >= 0 && pointInt < road.cpPoints.Count()) {
            List<Vector3> points = road.cpPoints;
            points[pointInt] = selectedPoint->placement().position();
            road.ReplotRoad(points);
            road.UpdateRoadNodes();
        }
        selectedPoint = nullptr;
        // Comes after the replot, so the cells are updated against the road's new course.
        if (graph && !graph->cells.empty()) graph->UpdateRoadCell(road);
        CommitStep();
    }
}

void TesmoDesigner::CellModeInput() {
    if (!Input::GetMouseButtonDown(0)) return;
    hit = Pick(cellMask);
    if (!hit || HitTag(*hit) != cellTag) return;
    SceneObject& picked = hit->collider->object();
    if (curCell) {
        // The names are compared before ReleaseCurCell, while curCell can still be read. A second
        // click on the selected cell only deselects it; a click on another one switches to it.
        const bool same = picked.name() == curCell->object().name();
        ReleaseCurCell();
        if (same) return;
    }
    if (auto* cell = picked.GetComponent<TesmoCell>()) SetCurCell(*cell);
}

void TesmoDesigner::RoadModeInput() {
    if (!Input::GetMouseButtonDown(0)) return;
    if (ControlHeld()) {
        hit = Pick(roadMask2);
        if (hit && HitTag(*hit) == roadTag) {
            // Whichever road is selected is let go before the graph destroys the picked one, so
            // that curRoad cannot be left on a destroyed road.
            if (curRoad) DeselectRoad();
            graph->DestroyRoad(hit->collider->object().name());
            UpdateSideWalk();
            CommitStep();
        }
    }
    hit = Pick(roadMask2);
    if (!hit || HitTag(*hit) != roadTag) return;
    auto* newRoad = hit->collider->object().GetComponent<TesmoRoad>();
    if (!newRoad) return;
    if (curRoad) {
        const bool same = curRoad->object().name() == newRoad->object().name();
        DeselectRoad();
        if (same) return;
    }
    SelectRoad(*newRoad);
}

// The right button creates and connects, the left selects, moves and, with Control, destroys.
// curData is the selected node and the starting end of each new connection.
void TesmoDesigner::NodeModeInput() {
    TesmoGraph& g = *graph;
    if (Input::GetMouseButtonDown(1)) {
        hit = Pick(nodeMask);
        if (!hit) return;
        const std::string& tag = HitTag(*hit);
        bool connected = false;
        if (tag == terrainTag || tag == cellTag) {
            Ref<TesmoNode> newNode = g.NewMasterNode(hit->point, nodeScale);
            if (!newNode) {
                Notice("Cannot Place New Node at that position.");
                return;
            }
            // The first node of a chain has nothing to connect to, yet it is a step of its own.
            if (!curData) {
                NewCurNode(*newNode);
                CommitStep();
                return;
            }
            if (!g.ConnectNodes(*curData, *newNode, roadWidth, roadSegmentLength, flattenAmount)) {
                Notice("Failed Graph Test Cannot Add Connection");
                // The node was placed before the connection was tried, so a refusal has to take it
                // out again and lower the count by hand. No step is recorded, and the earlier
                // selection stays.
                g.DestroyMasterNode(*newNode);
                g.nodeCount -= 1;
                return;
            }
            // The new node becomes the selected one, so repeated right clicks on the ground lay a
            // chain. Connecting to an existing node leaves the selection alone, so one node can be
            // joined to several in turn.
            UpdateCurNode(*newNode);
            connected = true;
        } else if (tag == nodeTag) {
            TesmoNode* picked = PickedNode();
            if (!picked) return;
            if (!curData) {
                UpdateCurNode(*picked);
                return;
            }
            // A node is not connected to itself.
            if (picked->name == curData->name) return;
            if (!g.ConnectNodes(*curData, *picked, roadWidth, roadSegmentLength, flattenAmount)) {
                Notice("Couldn't Make Connection In Graph");
                return;
            }
            connected = true;
        }
        if (connected && g.masterGraph.Count() >= 3) UpdateSideWalk();
        if (connected) CommitStep();
        return;
    }
    if (!Input::GetMouseButtonDown(0)) return;
    hit = Pick(nodeMask);
    if (!hit) return;
    if (HitTag(*hit) == nodeTag) {
        TesmoNode* picked = PickedNode();
        if (!picked) return;
        if (ControlHeld()) {
            NewCurNode(*picked);
            g.DestroyMasterNode(*picked);
            // The selection is dropped at once, before the sidewalks are updated, as its node no
            // longer exists.
            curData = nullptr;
            UpdateSideWalk();
            CommitStep();
        } else if (curData && curData->name == picked->name) {
            curData->ChangeMaterial(nodeMaterial.get());
            curData = nullptr;
        } else {
            UpdateCurNode(*picked);
        }
        return;
    }
    // A left click on anything but a node moves the selected node there. Control is excluded so
    // that a destroying click which misses its node does not move the selected one instead.
    if (curData && !ControlHeld()) {
        if (g.MovedNode(curData, hit->point))
            CommitStep();
        else
            Notice("Could Not Move Node New Position Conflicts Graph");
    }
}

// The outline targets are found anew each frame and start empty. The picks go into local results,
// so the hit that the click handlers share is not disturbed.
void TesmoDesigner::UpdateHover() {
    hoverNode_ = nullptr;
    hoverRoad_ = nullptr;
    if (activeGUI || (fpsCam && fpsCam->activeSelf())) return;
    if (state == UserState::Node) {
        if (std::optional<RayHit> h = Pick(nodeMask); h && HitTag(*h) == nodeTag)
            hoverNode_ = h->collider->object().parent();
    } else if (state == UserState::Road) {
        if (std::optional<RayHit> h = Pick(roadMask2); h && HitTag(*h) == roadTag)
            hoverRoad_ = &h->collider->object();
    }
}

void TesmoDesigner::AfterUpdate() {
    if (state == UserState::Cell && curCell) {
        growthRate = std::max(growthRate, 0.0f);
        // The lower bound is settled first because the upper one is held to it: degrees of 0 and 0
        // become 1 and 1.
        minDegree = std::max(minDegree, 1);
        maxDegree = std::max(maxDegree, minDegree);
        snapSize = std::clamp(snapSize, 0.0f, std::max(minSegmentSize, 0.0f));
        // The road width carries through both lines: with a width of 4, segment sizes of 2 and 3
        // become 4 and 4.
        minSegmentSize = std::max(minSegmentSize, roadWidth);
        maxSegmentSize = std::max(maxSegmentSize, minSegmentSize);
        CellParameters& c = curCell->parameters;
        // Kept for comparison, because CommitStep writes the whole design to text and would
        // otherwise do so every frame a cell is selected.
        const CellParameters before = c;
        // Only the parameters are stored here; the cell is not rebuilt until UpdateCell is called,
        // as Regenerate does.
        c.growthRate = growthRate;
        c.roadWidth = roadWidth;
        c.minDegree = minDegree;
        c.maxDegree = maxDegree;
        c.minSegmentSize = minSegmentSize;
        c.maxSegmentSize = maxSegmentSize;
        c.snapSize = snapSize;
        c.seedValue = seedValue;
        c.connectivity = connectivity;
        // New parameters are an edit of the cell, undone on their own.
        if (!SameCellParameters(before, c)) CommitStep();
    } else if (state == UserState::Node && curRoadWidth != roadWidth) {
        curRoadWidth = roadWidth;
    }
    if (roadPoints.Count() >= 2) {
        // Empty entries are skipped. With fewer than two markers roadLines is left as it was.
        List<Vector3> points;
        for (const Ref<SceneObject>& p : roadPoints)
            if (p) points.push_back(p->placement().position());
        roadLines = TesmoUtils::CreateBezier(points, static_cast<float>(segmentLength));
    }
}

}  // namespace korvel
