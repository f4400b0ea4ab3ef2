/*
 * Sets the designer up in its scene, keeps the edit mode and the current node, road and cell
 * consistent, and creates road objects for the graph. Start-up finds or makes the graph, takes the
 * tags from it, derives the pick masks from those tags and records the terrain's heights, which
 * quitting writes back. Changing mode drops all three selections, and each selection undoes its
 * own highlight, markers or panel when released. Messages from the designer end up in one bounded
 * log list.
 */
#include "designer/tesmo_designer.h"

#include "engine/audio/audio_listener.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_objects.h"
#include "roadgraph/city/tesmo_cell.h"
#include "roadgraph/tesmo_graph.h"

namespace korvel {

namespace {

// bit(layer) with a missing layer (-1) giving bit 31.
LayerMask LayerBit(const std::string& tag) {
    const int layer = Layers::NameToLayer(tag);
    // A remainder in C++ keeps the sign, so 32 is added before the second one: -1 stays -1,
    // becomes 31 and ends as 31, while layer 8 goes 8, 40, 8. The bit index is therefore within 0
    // to 31.
    return LayerMask::Of(((layer % 32) + 32) % 32);
}

// Null for a value outside the enum; ChangeState then leaves the old curState text in place.
const char* StateName(UserState s) {
    switch (s) {
        case UserState::Node:
            return "Node";
        case UserState::Road:
            return "Road";
        case UserState::Cell:
            return "Cell";
    }
    return nullptr;
}

const char* BuildTypeLabel(int buildingType) {
    static constexpr const char* kLabels[] = {"BuildingType: Downtown", "BuildingType: Industrial",
                                              "BuildingType: Residential"};
    // An index outside 0 to 2 gives null, and SetCurCell then keeps the previous label.
    return buildingType >= 0 && buildingType < 3 ? kLabels[buildingType] : nullptr;
}

// May be null when the cell's object has no renderer, so callers test the result before colouring.
MeshRenderer* CellRenderer(TesmoCell& cell) {
    return cell.object().GetComponent<MeshRenderer>();
}

}  // namespace

// The order matters: the graph comes before the tags, the tags before the masks, and the terrain's
// heights are recorded before a design can be raised over them.
void TesmoDesigner::BeforeFirstFrame() {
    ResetCar();
    // Without a main camera, designCam and designList keep what the scene gave them.
    if (Camera* main = Camera::main()) {
        designCam = main;
        designList = main->object().GetComponent<AudioListener>();
    }
    Scene& scene = object().scene();
    graph = scene.FindComponentOfType<TesmoGraph>();
    // A scene without a graph gets an empty one, so the lines below can use graph without a test.
    if (!graph) graph = &scene.CreateObject("Graph").AddComponent<TesmoGraph>();
    graph->designer = this;
    terrainTag = graph->terrainTag;
    cellTag = graph->cellTag;
    roadTag = graph->roadTag;
    nodeTag = graph->nodeTag;
    guiSpace = Rect(0, 0, 142, static_cast<float>(Screen::height()));
    curRoadWidth = roadWidth;
    curNodeScale = nodeScale;
    roadMask = LayerBit(terrainTag);
    roadMask2 = LayerBit(roadTag);
    cellMask = LayerBit(cellTag);
    // Node picks also accept the terrain, so a ray that misses every node can still return a point
    // on the ground.
    nodeMask = LayerBit(nodeTag) | LayerBit(terrainTag);
    nodeMaterial = Resources::Load<Material>("TesmoResources/NodeMaterial");
    activeMaterial = Resources::Load<Material>("TesmoResources/ActiveMaterial");
    // A terrain already assigned wins over the first one found in the scene.
    if (!terr) terr = scene.FindComponentOfType<TerrainCollider>();
    if (terr) {
        // The height map is square, so one resolution serves both directions.
        xResolution = zResolution = terr->resolution;
        // Taken before RestoreAfterDrive and StartFiles, as this copy is what OnQuit and
        // UpdateTerrainToAllPaths put back.
        originalHeights = terr->GetHeights(0, 0, xResolution, zResolution);
        terr->object().SetTag(terrainTag);
    }
    UpdateNodeScales();
    if (cellCanvas) cellCanvas->SetActive(false);
    // Called even though Node is already the default state, because it also fills curState, which
    // starts empty.
    ChangeState(UserState::Node);
    RestoreAfterDrive();
    StartFiles();
}

void TesmoDesigner::OnQuit() {
    // The last autosave belongs to the edited design, so it comes before the terrain is put back.
    QuitFiles();
    // A design opened with its own terrain changed the terrain's shape: the start-up one first.
    if (terr && startTerrain_.present &&
        (terr->resolution != startTerrain_.resolution || terr->size != startTerrain_.size ||
         terr->object().placement().position() != startTerrain_.origin))
        ShapeTerrain(startTerrain_);
    // Comes after the reshaping, since these rows were read at the start-up resolution and fit
    // only that.
    if (terr && !originalHeights.empty()) terr->SetHeights(0, 0, originalHeights);
}

// Passing the current mode again is allowed and simply clears the selections.
void TesmoDesigner::ChangeState(UserState newState) {
    state = newState;
    if (const char* name = StateName(newState)) curState = name;
    if (curData) {
        curData->ChangeMaterial(nodeMaterial.get());
        curData = nullptr;
    }
    if (curRoad) DeselectRoad();
    if (curCell) ReleaseCurCell();
}

// The old node is reset before the new one is highlighted, so choosing the same node twice still
// leaves it highlighted.
void TesmoDesigner::NewCurNode(TesmoNode& node) {
    if (curData) curData->ChangeMaterial(nodeMaterial.get());
    curData = node;
    node.ChangeMaterial(activeMaterial.get());
}

void TesmoDesigner::UpdateCurNode(const TesmoNode& node) {
    if (curData) curData->ChangeMaterial(nodeMaterial.get());
    // Looks the node up by name, so the selection refers to the graph's own node even when the
    // argument is another object with that name. No match, or no graph, leaves nothing selected.
    curData = graph ? graph->FindNode(node.name) : nullptr;
    if (curData) curData->ChangeMaterial(activeMaterial.get());
}

// Expects no markers from an earlier road: DeselectRoad must have run, or the indexes in
// roadPoints no longer match those in cpPoints.
void TesmoDesigner::SelectRoad(TesmoRoad& road) {
    curRoad = road;
    road.SelectRoad();
    cPoints = road.cpPoints;
    const int last = road.cpPoints.Count() - 1;
    for (int i = 0; i <= last; ++i) {
        CreatePoint(road.cpPoints[i]);
        // The end markers are made but switched off, which keeps index i the same in both lists.
        // With five points, markers 1 to 3 stay active.
        if (i == 0 || i == last) roadPoints.back()->SetActive(false);
    }
}

void TesmoDesigner::CreatePoint(Vector3 position) {
    SceneObject& marker =
        CreatePrimitive(object().scene(), PrimitiveType::Cube, "P" + std::to_string(count));
    marker.placement().SetPosition(position);
    // Keeps the marker cubes from blocking rays meant for the road or terrain beneath them.
    marker.SetLayer(Layers::kIgnoreRaycast);
    if (auto* r = marker.GetComponent<MeshRenderer>()) r->SetEnabled(false);
    roadPoints.push_back(marker);
    ++count;
}

// Can be called with no road selected; leftover markers are then still removed.
void TesmoDesigner::DeselectRoad() {
    if (curRoad) curRoad->DeselectRoad();
    curRoad = nullptr;
    if (!roadPoints.empty()) {
        // A marker may already have been destroyed elsewhere, so its reference is tested first.
        for (Ref<SceneObject>& p : roadPoints)
            if (p) object().scene().DestroyAtOnce(*p);
        // The next road's markers are named from P0 again.
        count = 0;
        roadPoints.clear();
        roadLines.clear();
    }
    // It may refer to one of the markers just destroyed.
    selectedPoint = nullptr;
}

void TesmoDesigner::FindSelectedObjects() {
    selectedObjects.clear();
    Camera* cam = Camera::main();
    if (!cam) return;
    int first = -1;
    // The first and last markers are skipped because SelectRoad switched them off; a road of two
    // points or fewer has nothing to select.
    for (int i = 1; i + 1 < roadPoints.Count(); ++i) {
        const Ref<SceneObject>& marker = roadPoints[i];
        if (!marker) continue;
        Vector3 s = cam->WorldToScreenPoint(marker->placement().position());
        if (s.z < 0) continue;  // behind the camera: not on screen
        // Screen y counts up from the bottom and GUI y down from the top: on a screen 600 high, y
        // 100 becomes 500.
        Vector2 gui{s.x, static_cast<float>(Screen::height()) - s.y};
        if (userRect.Contains(gui)) {
            selectedObjects.push_back(marker);
            if (first < 0) first = i;
        }
    }
    // The lowest index inside the rectangle becomes the selected point. When none is inside,
    // selectedPoint and pointInt keep their earlier values.
    if (first >= 0) {
        selectedPoint = roadPoints[first];
        pointInt = first;
    }
}

void TesmoDesigner::SetCurCell(TesmoCell& cell) {
    // Releasing the old cell hides the canvas, so this has to come before the canvas is shown.
    if (curCell) ReleaseCurCell();
    if (cellCanvas) cellCanvas->SetActive(true);
    curCell = cell;
    if (MeshRenderer* r = CellRenderer(cell)) r->material().SetColor("_Color", selectionColor);
    // The designer's own fields take over the cell's values, replacing those of the cell selected
    // before.
    const CellParameters& p = cell.parameters;
    growthRate = p.growthRate;
    cellRoadWidth = p.roadWidth;
    seedValue = p.seedValue;
    minDegree = p.minDegree;
    maxDegree = p.maxDegree;
    minSegmentSize = p.minSegmentSize;
    maxSegmentSize = p.maxSegmentSize;
    snapSize = p.snapSize;
    connectivity = p.connectivity;
    if (const char* label = BuildTypeLabel(p.buildingType)) buildType = label;
}

void TesmoDesigner::ReleaseCurCell() {
    // The selection colour is replaced by a random one, not by the colour the cell had before;
    // this needs curCell, so it is cleared afterwards.
    if (curCell)
        if (MeshRenderer* r = CellRenderer(*curCell))
            r->material().SetColor("_Color", curCell->RandomColor());
    curCell = nullptr;
    if (cellCanvas) cellCanvas->SetActive(false);
}

void TesmoDesigner::UpdateSideWalk() {
    if (!graph) return;
    const List<NodeCycle>& cycles = graph->FindCycles();
    // Cells follow the closed loops of the network. Once the last loop is gone there is nothing to
    // update from, so the remaining cells are cleared.
    if (!cycles.empty())
        graph->UpdateCells(cycles);
    else if (!graph->cells.empty())
        graph->ClearCells();
}

void TesmoDesigner::UpdateCellHeights() {
    if (!graph) return;
    // The graph holds cells by their base type; those that are not TesmoCell are passed over.
    for (const Ref<GraphCell>& c : graph->cells)
        if (auto* cell = dynamic_cast<TesmoCell*>(c.get())) UpdateCellHeight(*cell);
}

void TesmoDesigner::UpdateCellHeight(TesmoCell& cell) {
    // Set before UpdateCell, so the rebuild it starts finds the flag already on.
    cell.lotsUseRoadHeight = true;
    // Cells raise their buildings over several frames; one still at work from the update
    // that made it is restarted, so the road heights are not refused.
    if (cell.processing()) {
        cell.SetEnabled(false);
        cell.SetEnabled(true);
    }
    cell.UpdateCell();
}

void TesmoDesigner::UpdateNodeScales() {
    // Records the scale last applied, even when there is no graph to apply it to.
    curNodeScale = nodeScale;
    if (graph) graph->ChangeNodeScale(nodeScale);
}

void TesmoDesigner::ResetCar() {
    // The scene is expected to name both; without them there is no car to put back.
    if (!fpsCam || !spawnPoint) return;
    // Only the spawn point's position is used; its rotation is ignored and the car's is reset.
    fpsCam->placement().SetPositionAndRotation(spawnPoint->placement().position(),
                                               Quaternion::Identity());
}

SceneObject& TesmoDesigner::CreateRoad(const std::string& roadName, const List<Vector3>& path) {
    SceneObject& road = object().scene().CreateObject(roadName);
    const int layer = Layers::NameToLayer("Road");
    // NameToLayer gives -1 for an unknown name, and the road then keeps its default layer.
    if (layer >= 0) road.SetLayer(layer);
    // The road is plotted and tagged before the graph receives it, so AddRoad gets a finished
    // object. Without a graph the road still exists in the scene but is not registered.
    road.AddComponent<TesmoRoad>().ReplotRoad(path);
    road.SetTag(roadTag);
    if (graph) graph->AddRoad(road);
    return road;
}

// The spheres are kept in no list here, so deselecting a road does not remove them.
void TesmoDesigner::MarkPath(const List<Vector3>& points) {
    for (const Vector3& p : points)
        CreatePrimitive(object().scene(), PrimitiveType::Sphere, "Sphere")
            .placement()
            .SetPosition(p);
}

void TesmoDesigner::ShowLogs(const std::string& message) {
    logs = message;
    // A message arriving while another is counting restarts the time instead of inheriting what
    // was left.
    curTime = 0;
    counting = true;
    AddLogLine(message, true);
}

// Leaves logs and its timer alone, so a notice does not replace a red message still being shown.
void TesmoDesigner::Notice(const std::string& message) {
    Log::Info(message);
    AddLogLine(message, false);
}

void TesmoDesigner::AddLogLine(const std::string& message, bool red) {
    // The oldest line goes before the new one is added, so the list never exceeds its limit.
    if (logHistory_.size() == kLogHistoryLines) logHistory_.pop_front();
    logHistory_.push_back({message, red});
    ++logLinesWritten_;
}

// The names are strings separate from the members, so renaming a member does not rename its field.
// Run-time values such as hit, sampleHit and originalHeights are not described.
void TesmoDesigner::Describe(Fields<TesmoDesigner>& f) {
    using D = TesmoDesigner;
    f.Field("gridX", &D::gridX).Field("gridY", &D::gridY).Field("spacing", &D::spacing);
    // BeforeFirstFrame overwrites the four tags with the graph's, so values set through these
    // fields last only until then.
    f.Field("spawnPoint", &D::spawnPoint)
        .Field("terrainTag", &D::terrainTag)
        .Field("cellTag", &D::cellTag);
    f.Field("roadTag", &D::roadTag)
        .Field("nodeTag", &D::nodeTag)
        .Field("blendTerrain", &D::blendTerrain);
    f.Field("resetTerrain", &D::resetTerrain)
        .Field("help", &D::help)
        .Field("segmentLength", &D::segmentLength);
    f.Field("selectionColor", &D::selectionColor).Field("cellCanvas", &D::cellCanvas);
    // The four masks are likewise rebuilt from the tags at start-up.
    f.Field("heightDamper", &D::heightDamper)
        .Field("roadMask", &D::roadMask)
        .Field("roadMask2", &D::roadMask2);
    f.Field("cellMask", &D::cellMask)
        .Field("nodeMask", &D::nodeMask)
        .Field("desiredInset", &D::desiredInset);
    f.Field("lotWidth", &D::lotWidth).Field("lotDepth", &D::lotDepth).Field("state", &D::state);
    f.Field("graph", &D::graph)
        .Field("curRoad", &D::curRoad);  // curData: a node is no scene object
    f.Field("curCell", &D::curCell).Field("activeMaterial", &D::activeMaterial);
    f.Field("nodeMaterial", &D::nodeMaterial)
        .Field("nodeScale", &D::nodeScale)
        .Field("delay", &D::delay);
    f.Field("smoothRoads", &D::smoothRoads)
        .Field("useCurve", &D::useCurve)
        .Field("roadWidth", &D::roadWidth);
    f.Field("roadSegmentLength", &D::roadSegmentLength).Field("flattenAmount", &D::flattenAmount);
    f.Field("curRoadWidth", &D::curRoadWidth)
        .Field("cells", &D::cells)
        .Field("growthRate", &D::growthRate);
    f.Field("cellRoadWidth", &D::cellRoadWidth).Field("seedValue", &D::seedValue);
    f.Field("minDegree", &D::minDegree)
        .Field("maxDegree", &D::maxDegree)
        .Field("minRotation", &D::minRotation);
    f.Field("maxRotation", &D::maxRotation).Field("minSegmentSize", &D::minSegmentSize);
    f.Field("maxSegmentSize", &D::maxSegmentSize).Field("snapSize", &D::snapSize);
    f.Field("connectivity", &D::connectivity)
        .Field("sampleType", &D::sampleType)
        .Field("dSample", &D::dSample);
    f.Field("nSample", &D::nSample).Field("devAngle", &D::devAngle).Field("dSnap", &D::dSnap);
    f.Field("slopeHeight", &D::slopeHeight).Field("fovRange", &D::fovRange);
    f.Field("updateTerrain", &D::updateTerrain)
        .Field("terr", &D::terr)
        .Field("xResolution", &D::xResolution);
    // Holds the last target FlattenAt computed, as a fraction of the terrain's height and not in
    // metres, even if that point missed the map.
    f.Field("zResolution", &D::zResolution).Field("desiredHeight", &D::desiredHeight);
    f.Field("terrainHeightArea", &D::terrainHeightArea).Field("designCam", &D::designCam);
    f.Field("designList", &D::designList)
        .Field("fpsCam", &D::fpsCam)
        .Field("curNodeScale", &D::curNodeScale);
    f.Field("activeGUI", &D::activeGUI).Field("visualizeGUISpace", &D::visualizeGUISpace);
    f.Field("guiSpace", &D::guiSpace)
        .Field("GlineMat", &D::GlineMat)
        .Field("minCameraDist", &D::minCameraDist);
    f.Field("maxCameraDist", &D::maxCameraDist).Field("roadEditRadius", &D::roadEditRadius);
    f.Field("roadLines", &D::roadLines)
        .Field("roadPoints", &D::roadPoints)
        .Field("cPoints", &D::cPoints);
    f.Field("count", &D::count).Field("mousePosition1", &D::mousePosition1);
    f.Field("selectedObjects", &D::selectedObjects).Field("selectedPoint", &D::selectedPoint);
    f.Field("pointInt", &D::pointInt)
        .Field("screenRect", &D::screenRect)
        .Field("quitMenu", &D::quitMenu);
    f.Field("x", &D::x).Field("y", &D::y).Field("logs", &D::logs).Field("counting", &D::counting);
    f.Field("curTime", &D::curTime)
        .Field("displayTime", &D::displayTime)
        .Field("hideNodes", &D::hideNodes);
    f.Field("hideCells", &D::hideCells).Field("curHideNodes", &D::curHideNodes);
    f.Field("curHideCells", &D::curHideCells).Field("downtownToggle", &D::downtownToggle);
    f.Field("industrialToggle", &D::industrialToggle)
        .Field("residentialToggle", &D::residentialToggle);
    f.Field("buildType", &D::buildType).Field("cellBuildType", &D::cellBuildType);
    f.Field("curStateRect", &D::curStateRect).Field("nodeButtonRect", &D::nodeButtonRect);
    f.Field("roadButtonRect", &D::roadButtonRect).Field("cellButtonRect", &D::cellButtonRect);
    f.Field("clearCellsRect", &D::clearCellsRect).Field("regenerateCell", &D::regenerateCell);
    f.Field("gridButton", &D::gridButton).Field("helpButtonRect", &D::helpButtonRect);
    f.Field("userRect", &D::userRect)
        .Field("curState", &D::curState)
        .Field("blendProgress", &D::blendProgress);
    f.Field("gridProgress", &D::gridProgress).Field("showGridProgress", &D::showGridProgress);
    f.Field("driveMode", &D::driveMode);
}

}  // namespace korvel
