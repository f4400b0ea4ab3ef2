/*
 * Raises a design as a chain of stages, each cut into small steps. BeforeFirstFrame runs the
 * reading stage; EveryFrame then opens a time share and calls Step until the share is spent, a
 * stage has to wait, or the work has ended. The stages share next_ as their cursor, so a stage
 * that counts with it needs it back at zero on entry. Nodes come before the roads that join them,
 * roads before the cycles found in them, and finished buildings before dressing, circuits and the
 * digest. Refuse and Count are the two ways to the end, and both close the work budget.
 */
#include "roadgraph/city/city_from_design.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "engine/physics/collider.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/terrain_renderer.h"
#include "packages/waypoints/waypoint_circuit.h"
#include "roadgraph/city/city_circuits.h"
#include "roadgraph/city/city_digest.h"
#include "roadgraph/city/city_terrain.h"
#include "roadgraph/city/city_work_budget.h"
#include "roadgraph/city/road_dressing.h"
#include "roadgraph/city/tesmo_cell.h"
#include "roadgraph/tesmo_graph.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

constexpr const char* kGroundMaterial = "City/Ground";
const Color kPavement{0.66f, 0.65f, 0.62f, 1};
// The budget is asked only between steps, so this bounds how much marking and hashing can run past
// it.
constexpr std::size_t kObjectsPerStep = 64;
constexpr double kLeastShare = 2;  // milliseconds of raising a frame, whatever the rest costs

// An absolute path as it stands; a relative one beside the resource folders (assets/), then in
// them, then from the working folder.
std::string ResolveDesign(const std::string& file) {
    const fs::path path(file);
    if (path.is_absolute()) return file;
    for (const fs::path& root : Resources::roots())
        for (const fs::path& base : {root.parent_path(), root}) {
            // With an error code, a folder that can't be examined counts as not holding the file
            // instead of throwing.
            std::error_code ec;
            if (fs::is_regular_file(base / path, ec)) return (base / path).string();
        }
    return file;
}

// The ground's material: the resource when there is one, else a grass colour made once.
Material* GroundMaterial() {
    if (Material* m = Resources::Load<Material>(kGroundMaterial)) return m;
    auto made = std::make_unique<Material>();
    made->color = {0.36f, 0.5f, 0.28f, 1};
    return static_cast<Material*>(
        &Resources::Add(kGroundMaterial, typeid(Material), std::move(made)));
}

// The number of a node name the graph itself gives ("V" and a number without leading zeros).
std::optional<int> GraphNodeNumber(const std::string& name) {
    // At most nine digits follow the V, so the sum below cannot overflow. "V21" gives 21, while
    // "V07" is turned down because the graph would write that number as "V7".
    if (name.size() < 2 || name.size() > 10 || name[0] != 'V' ||
        (name[1] == '0' && name.size() > 2))
        return std::nullopt;
    long long n = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        n = n * 10 + (name[i] - '0');
    }
    if (n >= INT_MAX) return std::nullopt;
    return static_cast<int>(n);
}

// Covers a whole branch in one go. It serves the terrain, which is not under the graph's object;
// the graph's own objects are marked in batches by the kStatic stage.
void MarkStatic(SceneObject& o) {
    for (MeshRenderer* r : o.GetComponents<MeshRenderer>()) r->isStatic = true;
    for (Collider* c : o.GetComponents<Collider>()) c->SetStatic(true);
    for (SceneObject* child : o.children()) MarkStatic(*child);
}

}  // namespace

void CityFromDesign::BeforeFirstFrame() {
    CityWorkBudget::Begin(frameBudget);
    // The loop ends after one step: a good read moves on to kTerrain and a refusal to kDone. So by
    // the first frame either design() is set or refused is true.
    while (stage_ == Stage::kRead && Step()) {
    }
}

void CityFromDesign::OnDestroy() {
    // At this stage Refuse or Count has already closed the budget.
    if (stage_ == Stage::kDone) return;
    CityWorkBudget::End();
    // The graph outlives this loader: it must not keep calling into it.
    if (TesmoGraph* g = graph.get()) g->prepareCell = nullptr;
}

void CityFromDesign::EveryFrame() {
    if (stage_ == Stage::kDone) return;
    ++framesTaken;
    const auto now = std::chrono::steady_clock::now();
    if (lastShare_ > 0) {
        // Time from the start of the last share to now, which is the whole of the last frame and
        // not only the raising in it. The first frame has no earlier share to measure and keeps
        // the starting overhead of 1.
        const double frame = std::chrono::duration<double, std::milli>(now - lastStart_).count();
        // The cost of the rest of the frame per millisecond of share. A share of 2 in a 3 ms frame
        // gives 0.5; the overhead then falls from 1 only to 0.85, and a budget of 4 makes the next
        // share 4 / 1.85 = 2.16.
        const double rest = std::max(frame - lastShare_, 0.0) / lastShare_;
        // Quick to rise, slow to fall: a cheap frame does not invite a costly one.
        overhead_ = std::max(std::min(rest, 50.0), 0.85 * overhead_);
    }
    // The floor keeps the raising moving in heavy frames: a budget of 4 with an overhead of 4
    // would leave 0.8, which becomes 2.
    const double share = std::max(frameBudget / (1 + overhead_), kLeastShare);
    lastStart_ = now;
    lastShare_ = share;
    CityWorkBudget::Begin(share);
    // The budget is checked before a step, never inside one here, so a step once begun runs to its
    // end even when the share is used up. New work added to Step should stay small for that
    // reason.
    while (stage_ != Stage::kDone && !CityWorkBudget::Spent() && Step()) {
    }
}

// Ends the raising for good: the stage becomes kDone, so later frames return at once, and done
// stays false, which tells a refusal from a finished city.
void CityFromDesign::Refuse(std::string reason) {
    error = std::move(reason);
    refused = true;
    Log::Error(error);
    // Whatever was raised of the design goes again.
    if (TesmoGraph* g = graph.get(); g && next_ > 0 && stage_ >= Stage::kNodes) g->ClearGraph();
    for (Ref<SceneObject>* made : {&terrain_, &circuits_})
        if (SceneObject* o = made->get()) o->scene().DestroyAtOnce(*o);
    design_.reset();
    made_.clear();
    stage_ = Stage::kDone;
    CityWorkBudget::End();
}

// One cell still processing is enough to hold the stage. Empty references and cells of another
// type fail the cast and are passed over.
bool CityFromDesign::CellsBusy() const {
    for (const Ref<GraphCell>& c : graph->cells)
        if (const auto* cell = dynamic_cast<const TesmoCell*>(c.get()); cell && cell->processing())
            return true;
    return false;
}

bool CityFromDesign::Step() {
    TesmoGraph* g = graph.get();
    // Looked up again at each step, because the graph may go away between frames.
    if (!g) {
        Refuse(designFile + ": /: no road graph to raise the city in");
        return false;
    }
    switch (stage_) {
        case Stage::kRead: {
            CityDesignResult read = ReadCityDesignFile(ResolveDesign(designFile));
            if (!read.ok()) {
                Refuse(read.error);
                return false;
            }
            design_ = std::move(read.design);
            // Moved once, here, so the later stages use the design's positions as they stand and
            // must not add the offset again.
            ShiftDesign(*design_, offset);
            // The graph takes these settings before the first node or cell is made from the
            // design.
            g->lotDeviance = design_->generation.lotDeviance;
            g->edgeOffset = design_->generation.edgeOffset;
            g->useStopSigns = design_->generation.useStopSigns;
            stage_ = Stage::kTerrain;
            return true;
        }
        case Stage::kTerrain: {
            const DesignTerrain& t = design_->terrain;
            if (t.present) {
                SceneObject& o = object().scene().CreateObject("Terrain");
                o.SetTag(g->terrainTag);
                // The tag's name doubles as a layer name; where no such layer exists the object
                // keeps the layer it has.
                if (const int layer = Layers::NameToLayer(g->terrainTag); layer >= 0)
                    o.SetLayer(layer);
                o.placement().SetPosition(t.origin);
                auto& collider = o.AddComponent<TerrainCollider>();
                collider.resolution = t.resolution;
                collider.size = t.size;
                const std::vector<float> heights = CityTerrainHeights(t);
                collider.heights = List<float>(heights.begin(), heights.end());
                o.AddComponent<TerrainRenderer>().material = GroundMaterial();
                terrain_ = &o;
            }
            stage_ = Stage::kNodes;
            return true;
        }
        case Stage::kNodes: {
            // The cursor goes back to zero because the roads stage counts with it too.
            if (next_ >= design_->nodes.size()) {
                next_ = 0;
                stage_ = Stage::kRoads;
                return true;
            }
            const DesignNode& n = design_->nodes[next_];
            // The graph names nodes by a rising counter: moved up to a design's own "V" number,
            // the node keeps the name it was saved with (gaps left by deleted nodes included).
            if (auto number = GraphNodeNumber(n.name); number && *number >= g->nodeCount)
                g->nodeCount = *number;
            Ref<TesmoNode> node = g->NewMasterNode(n.position, nodeScale);
            if (!node) {
                Refuse(designFile + ": /nodes/" + std::to_string(next_) +
                       ": the road graph refused the node");
                return false;
            }
            // made_ runs parallel to design_->nodes, and the roads stage relies on equal indices
            // to get from a design name to its graph node.
            made_.push_back(node);
            ++next_;
            ++nodes;
            return true;
        }
        case Stage::kRoads: {
            if (next_ >= design_->roads.size()) {
                stage_ = Stage::kCells;
                // Cycles are looked for only once the last road is in, since a missing road would
                // leave its blocks open.
                cycles_ = g->FindCycles();
                next_ = 0;
                // The graph may have named a node differently from the design, while cells are
                // looked up by design names. This table leads back from one to the other; the hook
                // below keeps its own copy, because this one ends with the step.
                std::unordered_map<std::string, std::string> designName;
                for (std::size_t i = 0; i < made_.size(); ++i)
                    if (made_[i]) designName.emplace(made_[i]->name, design_->nodes[i].name);
                // Every new cell takes its parameters from the design before it is generated.
                g->prepareCell = [this, designName](GraphCell& cell) {
                    auto* tesmo = dynamic_cast<TesmoCell*>(&cell);
                    if (!tesmo || !design_) return;
                    std::vector<std::string> names;
                    for (const Ref<TesmoNode>& n : cell.cycleNodes)
                        if (n) {
                            auto it = designName.find(n->name);
                            names.push_back(it == designName.end() ? n->name : it->second);
                        }
                    const DesignCell* entry = FindDesignCell(*design_, names);
                    // A block the design does not list still gets usable values: the design's
                    // defaults, with lots at road height.
                    tesmo->parameters = entry ? entry->parameters : design_->cellDefaults;
                    tesmo->lotsUseRoadHeight = entry ? entry->lotsUseRoadHeight : true;
                    // A city to drive in shows pavements, not the designer's tints.
                    if (!forDriving) return;
                    if (auto* surface = cell.object().GetComponent<MeshRenderer>())
                        surface->material().SetColor("_Color", kPavement);
                };
                return true;
            }
            const DesignRoad& r = design_->roads[next_];
            const std::string at = designFile + ": /roads/" + std::to_string(next_);
            TesmoNode* a = nullptr;
            TesmoNode* b = nullptr;
            // Both ends are sought by design name. A name that matches no node leaves its pointer
            // null, and the test below then refuses the road before ConnectNodes is reached.
            for (std::size_t i = 0; i < design_->nodes.size(); ++i) {
                if (design_->nodes[i].name == r.a) a = made_[i].get();
                if (design_->nodes[i].name == r.b) b = made_[i].get();
            }
            if (!a || !b ||
                !g->ConnectNodes(*a, *b, r.width, design_->generation.roadSegmentLength,
                                 design_->generation.flattenAmount)) {
                Refuse(at + ": the road graph refused the road (see the line before)");
                return false;
            }
            // The road just connected is taken from the end of the graph's list. Roads without
            // control points keep the course ConnectNodes gave them.
            if (!r.controlPoints.empty() && !g->roads.empty())
                if (SceneObject* road = g->roads.back().get())
                    if (auto* data = road->GetComponent<TesmoRoad>()) {
                        List<Vector3> points(r.controlPoints.begin(), r.controlPoints.end());
                        // The ends stay at the nodes, whichever way round the graph keeps them.
                        const bool reversed = data->srtNode.get() != a;
                        // Turning comes before the ends are pinned. If the graph starts the road
                        // at b, points p0, p1, p2 become p2, p1, p0, and then the first is set to
                        // b's position and the last to a's.
                        if (reversed) std::reverse(points.begin(), points.end());
                        points.front() = data->srtNode ? data->srtNode->position : points.front();
                        points.back() = data->dstNode ? data->dstNode->position : points.back();
                        data->ReplotRoad(std::move(points));
                    }
            ++next_;
            ++roads;
            return true;
        }
        case Stage::kCells: {
            if (next_ >= cycles_.size()) {
                stage_ = Stage::kBuildings;
                // The hook holds a pointer to this loader, so it is dropped as soon as the last
                // cycle has been handed over.
                g->prepareCell = nullptr;
                return true;
            }
            ++next_;
            // The list handed over grows by one cycle a step: the first step passes one, the third
            // passes three. Earlier cycles stay in it, so each call describes all the blocks
            // wanted so far and not just the new one.
            g->UpdateCells(List<NodeCycle>(cycles_.begin(),
                                           cycles_.begin() + static_cast<std::ptrdiff_t>(next_)));
            return true;
        }
        case Stage::kBuildings:
            // False ends this frame's loop. True would spin here and use up the share the cells
            // need.
            if (CellsBusy()) return false;  // the cells raise their buildings in the budget
            // Without forDriving the dressing, parks and stop signs are skipped and the circuits
            // come next.
            stage_ = forDriving ? Stage::kDressing : Stage::kCircuits;
            next_ = 0;
            // A spacing set on the component wins; zero or less is replaced by the design's own.
            if (pathLightSpacing <= 0) pathLightSpacing = design_->generation.pathLightSpacing;
            return true;
        case Stage::kDressing:
            if (next_ >= g->roads.size()) {
                stage_ = Stage::kParks;
                next_ = 0;
                return true;
            }
            DressRoad(*g, next_++, pathLightSpacing, design_->generation);
            return true;
        case Stage::kParks:
            if (next_ >= g->cells.size()) {
                stage_ = Stage::kStopSigns;
                next_ = 0;
                return true;
            }
            // A cell of another type gets no planting, but the cursor still moves past it.
            if (auto* cell = dynamic_cast<TesmoCell*>(g->cells[next_].get()))
                PlantBlock(*cell, design_->generation.edgeOffset);
            ++next_;
            return true;
        case Stage::kStopSigns:
            if (next_ >= g->masterGraph.size()) {
                stage_ = Stage::kCircuits;
                next_ = 0;
                return true;
            }
            PutUpStopSigns(*g, next_++);
            return true;
        case Stage::kCircuits:
            // True only on entry to the stage. If the plan turns out empty, the code below
            // finishes the stage in this same step, so it is not planned again; otherwise next_
            // has moved on by the next step.
            if (makeCircuits && plannedCircuits_.empty() && next_ == 0) {
                plannedCircuits_ = PlanCircuits();
                // Hidden (and so not found by name) until every circuit stands, so whoever waits
                // for the circuits finds them all at once.
                circuits_ = &object().scene().CreateObject("Circuits");
                circuits_->SetActive(false);
            }
            if (next_ < plannedCircuits_.size()) {
                MakeCircuit(plannedCircuits_[next_++]);
                return true;
            }
            plannedCircuits_.clear();
            if (circuits_) circuits_->SetActive(true);
            if (forDriving) g->DisableNodeGraphics();
            stage_ = Stage::kStatic;
            next_ = 0;
            // Taken after the dressing is up, so its objects under the graph are included.
            // Circuits and terrain are created outside the graph's object and are not in this
            // list. References are stored because the walk spans several frames.
            for (SceneObject* o : HierarchyOrder(g->object())) order_.emplace_back(o);
            return true;
        case Stage::kStatic: {
            // A batch of objects a step: renderers marked static, meshes into the digest.
            const std::size_t end = std::min(next_ + kObjectsPerStep, order_.size());
            for (; next_ < end; ++next_) {
                SceneObject* found = order_[next_].get();
                if (!found) continue;  // gone since the order was taken
                SceneObject& o = *found;
                if (markStatic) {
                    for (MeshRenderer* r : o.GetComponents<MeshRenderer>()) r->isStatic = true;
                    // Colliders too: settled, they leave the physics system's per-step sync.
                    for (Collider* c : o.GetComponents<Collider>()) c->SetStatic(true);
                }
                digester_.AddMeshes(o);
            }
            if (next_ >= order_.size()) stage_ = Stage::kDigest;
            return true;
        }
        case Stage::kDigest:
            // The terrain is hashed after all the meshes; moving it earlier would change the
            // digest of the same city.
            if (terrain_) {
                if (markStatic) MarkStatic(*terrain_);
                digester_.AddTerrain(*terrain_);
            }
            digest = digester_.Hex();
            order_.clear();
            Count();
            return false;
        case Stage::kDone:
            return false;
    }
    return false;
}

// Turns names into indices, since the circuits work on node numbers. Roads and blocks are both
// translated through the same table, so it is filled first.
CircuitNetwork GraphCircuitNetwork(const TesmoGraph& g) {
    CircuitNetwork net;
    std::unordered_map<std::string, int> index;
    for (const Ref<TesmoNode>& n : g.masterGraph) {
        // An empty node still takes a slot, at the zero position, so that indices here equal those
        // in masterGraph.
        index.emplace(n ? n->name : std::string(), static_cast<int>(net.nodes.size()));
        net.nodes.push_back(n ? n->position : Vector3{});
    }
    for (const Ref<SceneObject>& o : g.roads)
        if (const TesmoRoad* road = o ? o->GetComponent<TesmoRoad>() : nullptr)
            if (road->srtNode && road->dstNode)
                net.width[std::minmax(index[road->srtNode->name], index[road->dstNode->name])] =
                    road->roadWidth;
    for (const Ref<GraphCell>& c : g.cells) {
        if (!c) continue;
        std::vector<int> block;
        for (const Ref<TesmoNode>& n : c->cycleNodes)
            if (n) block.push_back(index[n->name]);
        net.blocks.push_back(std::move(block));
    }
    return net;
}

// Reads the graph as it stands, so it is of use only once the roads and cells are in place.
std::vector<TrafficCircuit> CityFromDesign::PlanCircuits() const {
    return CityCircuits(GraphCircuitNetwork(*graph), 5, bothWays);
}

void CityFromDesign::MakeCircuit(const TrafficCircuit& c) {
    SceneObject* holder = circuits_.get();
    if (!holder) return;
    Scene& scene = object().scene();
    // Tours and blocks are numbered apart. circuits counts both kinds, so after 2 tours and 3
    // blocks it is 5, and the next block is Block3 while the next tour is Tour2.
    SceneObject& route = scene.CreateObject(
        c.tour ? "Tour" + std::to_string(tours_++) : "Block" + std::to_string(circuits - tours_),
        holder);
    for (std::size_t i = 0; i < c.points.size(); ++i)
        scene.CreateObject("Waypoint" + std::to_string(i), &route)
            .placement()
            .SetPosition(c.points[i]);
    // Added after the waypoints, so that its children already stand when the component arrives.
    route.AddComponent<WaypointCircuit>();
    ++circuits;
}

// Counts from the graph at the end, because the cells raise their buildings themselves and no step
// here sees each one.
void CityFromDesign::Count() {
    cells = 0, lots = 0, buildings = 0;
    for (const Ref<GraphCell>& c : graph->cells)
        if (const auto* cell = dynamic_cast<const TesmoCell*>(c.get())) {
            ++cells;
            lots += cell->lots.Count();
            // Empty building references are left out of the total.
            for (const Ref<SceneObject>& b : cell->buildings) buildings += b ? 1 : 0;
        }
    done = true;
    stage_ = Stage::kDone;
    CityWorkBudget::End();
    // The design is kept after success, both for its name here and for callers of design().
    Log::Info("City \"" + design_->name + "\" raised: " + std::to_string(roads) + " roads, " +
              std::to_string(cells) + " blocks, " + std::to_string(buildings) + " buildings");
}

// Settings and results are listed by name; the working state, such as the stage and the cursor, is
// not.
void CityFromDesign::Describe(Fields<CityFromDesign>& f) {
    f.Field("designFile", &CityFromDesign::designFile).Field("graph", &CityFromDesign::graph);
    f.Field("offset", &CityFromDesign::offset);
    f.Field("frameBudget", &CityFromDesign::frameBudget)
        .Field("markStatic", &CityFromDesign::markStatic);
    f.Field("makeCircuits", &CityFromDesign::makeCircuits)
        .Field("bothWays", &CityFromDesign::bothWays);
    f.Field("forDriving", &CityFromDesign::forDriving)
        .Field("nodeScale", &CityFromDesign::nodeScale);
    f.Field("pathLightSpacing", &CityFromDesign::pathLightSpacing);
    f.Field("done", &CityFromDesign::done).Field("refused", &CityFromDesign::refused);
    f.Field("error", &CityFromDesign::error);
    f.Field("nodes", &CityFromDesign::nodes).Field("roads", &CityFromDesign::roads);
    f.Field("cells", &CityFromDesign::cells).Field("lots", &CityFromDesign::lots);
    f.Field("buildings", &CityFromDesign::buildings).Field("circuits", &CityFromDesign::circuits);
    f.Field("framesTaken", &CityFromDesign::framesTaken).Field("digest", &CityFromDesign::digest);
}

}  // namespace korvel
