/*
 * Turns the cycle of nodes round a block into a raised surface with a kerb, a list of lots and one
 * child object per building. UpdateCell plans everything and replaces the surface within the call,
 * then hands the plan to the Generate sequence, which raises the buildings over the following
 * frames. That sequence owns a shared token which the cell watches through a weak pointer, and
 * this is how the cell knows it is busy. Each building is copied from a district template when one
 * is available and otherwise assembled from generated meshes.
 */
#include "roadgraph/city/tesmo_cell.h"

#include <cmath>
#include <string>
#include <utility>

#include "designer/geometry/building_extrusion.h"
#include "designer/geometry/mesh_append.h"
#include "engine/component_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "roadgraph/city/city_random.h"
#include "roadgraph/city/city_textures.h"
#include "roadgraph/city/city_work_budget.h"
#include "roadgraph/tesmo_graph.h"

namespace korvel {

namespace {

// The surface and its kerb must be given the same lift, or their edges would not meet.
constexpr float kSurfaceLift = 0.15f;  // metres: the kerb height above the road
// The ray is twice this long, so it covers heights from 1000 down to -1000; terrain outside that
// span is missed and the road height is used.
constexpr float kProbeHeight = 1000;   // metres above a point where the terrain ray starts

// Facade parts have no resource of their own: plain colours.
const Color kFacadeWall{0.85f, 0.82f, 0.76f, 1};
const Color kGlass{0.35f, 0.5f, 0.65f, 1};
const Color kWindowBoard{0.2f, 0.2f, 0.22f, 1};
const Color kDoor{0.4f, 0.26f, 0.15f, 1};

// A child showing one mesh: a shared material resource when there is one, else a colour.
SceneObject& MeshChild(SceneObject& parent, std::string name, Mesh mesh, const char* material,
                       Color fallback, bool withCollider) {
    SceneObject& child = parent.scene().CreateObject(std::move(name), &parent);
    auto& holder = child.AddComponent<MeshHolder>();
    holder.mesh = std::move(mesh);
    holder.mesh.MarkChanged();
    auto& renderer = child.AddComponent<MeshRenderer>();
    // Both a null name and a resource that fails to load end in the fallback colour.
    Material* shared = material ? Resources::Load<Material>(material) : nullptr;
    if (shared)
        renderer.SetSharedMaterial(shared);
    else
        renderer.material().color = fallback;
    // The collider gets its own copy of the mesh, so a later change to the holder's mesh does not
    // reach it until SetMesh is called again.
    if (withCollider)
        child.AddComponent<MeshCollider>().SetMesh(std::make_shared<const Mesh>(holder.mesh));
    return child;
}

}  // namespace

// The component pointers and the running token are left out on purpose: they belong to the
// source's object, and EnsureParts finds or adds the copy's own.
TesmoCell::TesmoCell(const TesmoCell& other)
    : GraphCell(other),
      parameters(other.parameters),
      lotsUseRoadHeight(other.lotsUseRoadHeight),
      buildingsPerFrame(other.buildingsPerFrame) {}

void TesmoCell::OnCreate() {
    EnsureParts();
}

void TesmoCell::OnDisabled() {
    // The name must match the one UpdateCell passes to StartSequence.
    StopSequence("UpdateCell");
    running_.reset();  // the stopped sequence is dropped later; this cell is free at once
}

// Runs its body once per cell, with surface_ as the mark that it is done. The surface, renderer
// and collider pointers are null before that, so UpdateCell calls it before using them.
void TesmoCell::EnsureParts() {
    if (surface_) return;
    SceneObject& self = object();
    // Meshes are in world positions.
    self.placement().SetPosition(Vector3::Zero());
    self.placement().SetRotation(Quaternion::Identity());
    if (graph) {
        self.SetTag(graph->cellTag);
        // A negative number means no layer has the tag's name; the object then keeps the layer it
        // has.
        const int layer = Layers::NameToLayer(graph->cellTag);
        if (layer >= 0) self.SetLayer(layer);
    }
    // Components already on the object are taken over, so it does not end up with a second holder,
    // renderer or collider.
    surface_ = self.GetComponent<MeshHolder>();
    if (!surface_) surface_ = &self.AddComponent<MeshHolder>();
    renderer_ = self.GetComponent<MeshRenderer>();
    if (!renderer_) renderer_ = &self.AddComponent<MeshRenderer>();
    // Set here and not in UpdateCell, so the block keeps its tint when it is updated again.
    renderer_->material().SetColor("_Color", RandomColor());
    collider_ = self.GetComponent<MeshCollider>();
    if (!collider_) collider_ = &self.AddComponent<MeshCollider>();
}

// Works on a copy, so the graph's values reach the planning without overwriting the cell's stored
// settings. Without a graph the cell's own values stand.
CellParameters TesmoCell::Parameters() const {
    CellParameters p = parameters;
    if (graph) {
        p.lotDeviance = graph->lotDeviance;
        p.edgeOffset = graph->edgeOffset;
    }
    return p;
}

std::vector<Vector3> TesmoCell::CyclePositions() const {
    std::vector<Vector3> out;
    out.reserve(cycleNodes.size());
    // A node destroyed since the cycle was found leaves its place out; a cycle left with
    // too few nodes is refused by the planning.
    for (const Ref<TesmoNode>& n : cycleNodes)
        if (const TesmoNode* node = n.get()) out.push_back(node->position);
    return out;
}

// The returned function owns the cycle and captures nothing of the cell, so it stays valid after
// this call. Roads give the height when the cell asks for it or when there is no graph or no
// terrain layer.
HeightAt TesmoCell::GroundHeight(std::vector<Vector3> cycle) const {
    const int terrain = graph ? Layers::NameToLayer(graph->terrainTag) : -1;
    if (lotsUseRoadHeight || terrain < 0)
        return [cycle = std::move(cycle)](Vector2z p) { return RoadHeightAt(cycle, p); };
    // The mask limits the ray to the terrain layer, so buildings and roads on other layers do not
    // count as ground.
    return [cycle = std::move(cycle), mask = LayerMask::Of(terrain)](Vector2z p) {
        if (auto hit =
                Physics::Raycast({p.x, kProbeHeight, p.z}, Vector3::Down(), 2 * kProbeHeight, mask))
            return hit->point.y;
        return RoadHeightAt(cycle, p);
    };
}

void TesmoCell::ClearBuildings() {
    // A building destroyed elsewhere reads as null and is skipped; the list is emptied either way.
    for (const Ref<SceneObject>& b : buildings)
        if (SceneObject* o = b.get()) o->scene().DestroyAtOnce(*o);
    buildings.clear();
}

void TesmoCell::UpdateCell() {
    if (processing()) {
        Log::Error(kCellStillProcessing);
        return;
    }
    EnsureParts();
    std::vector<Vector3> cycle = CyclePositions();
    // Planning, surface and kerb all use this one function, so they agree on the ground. It takes
    // a copy of the cycle because PlanCell still needs the original.
    const HeightAt height = GroundHeight(cycle);
    CellPlan plan = PlanCell(cycle, Parameters(), height);
    lastRefusal_ = plan.refusal;

    // Runs for a refused plan as well, so the buildings of the previous update do not stay on a
    // block that could not be planned.
    ClearBuildings();
    surface_->mesh = CellSurface(plan.pieces, height, kSurfaceLift);
    AppendMesh(surface_->mesh, CellKerb(plan.pieces, height, kSurfaceLift));
    surface_->mesh.RecalculateBounds();
    surface_->mesh.MarkChanged();
    // An empty surface clears the collider instead of handing it a mesh without vertices.
    collider_->SetMesh(
        surface_->mesh.vertices.empty() ? nullptr : std::make_shared<const Mesh>(surface_->mesh));
    // Must be in place before the sequence raises buildings, because RaiseBuilding marks these
    // lots as built by their index.
    lots = plan.lots;
    // Without buildings no token is made, so processing() stays false.
    if (plan.buildings.empty()) return;
    auto running = std::make_shared<int>(0);
    // Taken before the move below, which leaves the local pointer empty. From then on the sequence
    // is the owner, and processing() is true for as long as it holds the token.
    running_ = running;
    StartSequence(Generate(std::move(running), std::move(plan)), "UpdateCell");
}

// Both arguments are taken by value because the sequence lives on after UpdateCell returns;
// references would dangle at the first wait. With 4 per frame and no city budget, 10 buildings go
// up as 4, 4 and 2 over three frames.
Sequence TesmoCell::Generate(std::shared_ptr<int> running, CellPlan plan) {
    const int perFrame = std::max(buildingsPerFrame, 1);
    int raised = 0, thisFrame = 0;
    for (const PlannedBuilding& building : plan.buildings) {
        // An open city budget decides when to wait; otherwise a fixed count a frame.
        if (CityWorkBudget::Active()) {
            while (CityWorkBudget::Spent()) co_await NextFrame{};
        } else if (thisFrame >= perFrame) {
            co_await NextFrame{};
            thisFrame = 0;
        }
        RaiseBuilding(building, raised++);
        ++thisFrame;
    }
    // Drops the token as soon as the last building stands, so the cell is free even if the
    // finished sequence is kept a little longer.
    running.reset();
}

// Seeds the pick from the cell's seed and the building number: seed 3 and building 2 give 3 * 7919
// + 2 = 23759. The product is taken in 64 bits so that a large seed does not overflow. Null makes
// RaiseBuilding generate meshes instead.
const ObjectTemplate* TesmoCell::DistrictTemplate(int number) const {
    if (!graph) return nullptr;
    const List<Ref<ObjectTemplate>>* lists[3] = {&graph->downtownPrefabs, &graph->industrialPrefabs,
                                                 &graph->residentialPrefabs};
    // 0 is downtown, 1 industrial, 2 residential; a type outside that range takes the nearest of
    // them.
    const List<Ref<ObjectTemplate>>& list = *lists[std::clamp(parameters.buildingType, 0, 2)];
    // Must come before the pick, whose range would otherwise run from 0 to -1.
    if (list.empty()) return nullptr;
    // The same cell and lot pick the same template.
    CityRandom pick(static_cast<std::int64_t>(parameters.seedValue) * 7919 + number);
    const ObjectTemplate* t =
        list[static_cast<std::size_t>(pick.RangeInclusive(0, static_cast<int>(list.size()) - 1))]
            .get();
    // A template that is gone or has no root object counts as none.
    return t && t->root() ? t : nullptr;
}

void TesmoCell::RaiseBuilding(const PlannedBuilding& building, int number) {
    if (const ObjectTemplate* t = DistrictTemplate(number)) {
        // A building from the district's templates, on the footprint's middle, facing the road.
        Vector3 centre;
        // The average of the corners, not the centre of area: corners (0,0), (4,0), (4,4) and
        // (0,4) give (2,2). The height stays 0 here and is set afterwards.
        for (Vector2z q : building.footprint)
            centre = centre + Vector3{q.x, 0, q.z} / static_cast<float>(building.footprint.size());
        centre.y = building.baseY;
        // Degrees turned from +z towards +x: a front of (0,1) gives 0 and (1,0) gives 90.
        const float yaw = std::atan2(building.front.x, building.front.z) * 57.29578f;
        SceneObject& copy =
            object().scene().Copy(*t->root(), &object(), centre, Quaternion::Euler(0, yaw, 0));
        copy.SetName("Building" + std::to_string(number));
        // A building whose lot index is outside the list is still raised but marks no lot.
        if (building.lot >= 0 && building.lot < lots.Count())
            MarkBuilt(lots[building.lot], building, {});
        buildings.push_back(&copy);
        return;
    }
    BuildingMeshes meshes = BuildBuilding(building, parameters.buildingType);
    SceneObject& root =
        object().scene().CreateObject("Building" + std::to_string(number), &object());
    if (!meshes.walls.vertices.empty()) {
        // The district's window texture when the resources have it.
        const char* district = kFacadeMaterials[std::clamp(parameters.buildingType, 0, 2)];
        // Held as a string so that the pointer passed to MeshChild stays valid through the call.
        const std::string material = Resources::Load<Material>(district)
                                         ? std::string(district)
                                         : PickBuildingWallMaterial();
        MeshChild(root, "Walls", std::move(meshes.walls), material.c_str(), kFacadeWall, true);
    }
    if (!meshes.roof.vertices.empty())
        MeshChild(root, kBuildingRoofObjectName, std::move(meshes.roof), kBuildingRoofMaterial,
                  kWindowBoard, false);
    if (meshes.facade) {
        FacadeMeshes& f = *meshes.facade;
        const int type = std::clamp(parameters.buildingType, 0, 2);
        // Walls round the openings in the colour of the district's facade texture, which the
        // plain panels show (one window each), so the two read as one wall. Both are one
        // collider: a body per building part would cost the wheels' ray tests.
        Mesh solid = f.walls;
        // The joint collider mesh has to be complete before the two wall meshes are moved into
        // their children below.
        AppendMesh(solid, f.plainWalls);
        solid.RecalculateBounds();
        // Whichever wall child is made first carries the joint collider, so a facade with only
        // plain panels still gets one.
        SceneObject* first = nullptr;
        if (!f.walls.vertices.empty())
            first = &MeshChild(root, "Facade", std::move(f.walls), nullptr, FacadeWallColor(type),
                               false);
        if (!f.plainWalls.vertices.empty()) {
            const char* facade = Resources::Load<Material>(kFacadeMaterials[type])
                                     ? kFacadeMaterials[type]
                                     : nullptr;
            SceneObject& windows = MeshChild(root, "FacadeWindows", std::move(f.plainWalls), facade,
                                             FacadeWallColor(type), false);
            if (!first) first = &windows;
        }
        if (first)
            first->AddComponent<MeshCollider>().SetMesh(
                std::make_shared<const Mesh>(std::move(solid)));
        // Panes, bars and door leaves get no collider; the joint wall mesh is the facade's only
        // one.
        if (!f.windows.vertices.empty())
            MeshChild(root, "Windows", std::move(f.windows), nullptr, kGlass, false);
        if (!f.windowBoards.vertices.empty())
            MeshChild(root, "WindowBoards", std::move(f.windowBoards), nullptr, kWindowBoard,
                      false);
        if (!f.doors.vertices.empty())
            MeshChild(root, "Doors", std::move(f.doors), nullptr, kDoor, false);
    }
    if (building.lot >= 0 && building.lot < lots.Count())
        MarkBuilt(lots[building.lot], building, meshes);
    buildings.push_back(&root);
}

// Each channel starts at 0.3, which keeps the tint from going dark: a random value of 0.5 gives
// 0.65.
Color TesmoCell::RandomColor() const {
    return {0.3f + 0.7f * Random::Value(), 0.3f + 0.7f * Random::Value(),
            0.3f + 0.7f * Random::Value(), 1};
}

// Switches the block's surface only; the building children have renderers of their own and are not
// touched. Before EnsureParts has run there is no renderer and nothing happens.
void TesmoCell::EnableGraphic() {
    if (renderer_) renderer_->SetEnabled(true);
}

void TesmoCell::DisableGraphic() {
    if (renderer_) renderer_->SetEnabled(false);
}

void TesmoCell::Describe(Fields<TesmoCell>& f) {
    using C = TesmoCell;
    using P = CellParameters;
    // lotDeviance and edgeOffset are not listed, because Parameters() takes them from the graph.
    f.Field("buildingType", &C::parameters, &P::buildingType);
    f.Field("growthRate", &C::parameters, &P::growthRate);
    f.Field("roadWidth", &C::parameters, &P::roadWidth);
    f.Field("seedValue", &C::parameters, &P::seedValue);
    f.Field("minDegree", &C::parameters, &P::minDegree);
    f.Field("maxDegree", &C::parameters, &P::maxDegree).Range(0, 64);
    f.Field("minSegmentSize", &C::parameters, &P::minSegmentSize).Range(1, 10000);
    f.Field("maxSegmentSize", &C::parameters, &P::maxSegmentSize).Range(1, 10000);
    f.Field("snapSize", &C::parameters, &P::snapSize).Range(0, 10000);
    f.Field("connectivity", &C::parameters, &P::connectivity);
    f.Field("lotsUseRoadHeight", &TesmoCell::lotsUseRoadHeight);
    f.Field("buildingsPerFrame", &TesmoCell::buildingsPerFrame).Range(1, 1000);
    f.Operation("UpdateCell", &TesmoCell::UpdateCell);
}

}  // namespace korvel
