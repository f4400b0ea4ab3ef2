/*
 * Turns roads, junctions and blocks into street furniture made of boxes. The three public
 * functions choose the positions: along a road's length, at each neighbour of a node, or on a
 * jittered grid inside a block. Small builders append boxes to a map holding one mesh per part,
 * and Show turns that map into child objects at the end; where a template is set, Place copies it
 * at once and bypasses the map. Random draws within a call share one stream, so adding, dropping
 * or reordering a draw can change whatever is placed after it.
 */
#include "roadgraph/city/road_dressing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "engine/component_api.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_meshes.h"
#include "roadgraph/city/block_inset.h"
#include "roadgraph/city/city_random.h"
#include "roadgraph/city/road_junction.h"
#include "roadgraph/city/tesmo_cell.h"
#include "roadgraph/city/tesmo_road_mesh.h"
#include "roadgraph/tesmo_graph.h"

namespace korvel {

namespace {

// The values index kPartColor and kPartName, so a new part needs an entry at the same position in
// both tables.
enum Part {
    kPole,
    kLamp,
    kSignPlate,
    kTrunk,
    kFoliage,
    kWood,
    kBin,
    kHydrant,
    kMarking,
    kPartCount
};
const Color kPartColor[kPartCount] = {
    {0.28f, 0.29f, 0.31f, 1}, {1.0f, 0.92f, 0.65f, 1}, {0.78f, 0.08f, 0.07f, 1},
    {0.36f, 0.25f, 0.16f, 1}, {0.22f, 0.45f, 0.2f, 1}, {0.5f, 0.34f, 0.2f, 1},
    {0.18f, 0.32f, 0.22f, 1}, {0.85f, 0.15f, 0.1f, 1}, {0.93f, 0.93f, 0.88f, 1}};
const char* const kPartName[kPartCount] = {"Poles",   "Lamps", "SignPlates", "Trunks",   "Foliage",
                                           "Benches", "Bins",  "Hydrants",   "StopLines"};

using PartMeshes = std::map<Part, Mesh>;

constexpr float kParkClearance = 3;       // metres a park tree keeps from lots and pavements
constexpr float kParkSpacing = 10;        // metres between park trees
constexpr float kPavementHeight = 0.15f;  // the cells' surface above the road

// A box of `size` turned `yaw` degrees about y (clockwise from above) and centred at `at`.
void AppendBox(Mesh& into, Vector3 at, Vector3 size, float yaw) {
    const Mesh box = BoxMesh(size);
    const float r = yaw * std::numbers::pi_v<float> / 180.0f, c = std::cos(r), s = std::sin(r);
    // Local +z ends up at (sin yaw, 0, cos yaw), the inverse of Yaw(): a box turned by Yaw(dir)
    // has its z size along dir and its x size across it.
    auto turn = [&](Vector3 v) { return Vector3{v.x * c + v.z * s, v.y, -v.x * s + v.z * c}; };
    // Taken before the vertices are added, so the box's own indices can be shifted past what the
    // mesh already holds.
    const int base = static_cast<int>(into.vertices.size());
    for (std::size_t i = 0; i < box.vertices.size(); ++i) {
        into.vertices.push_back(turn(box.vertices[i]) + at);
        into.normals.push_back(turn(box.normals[i]));
        into.uv.push_back(box.uv.empty() ? Vector2{} : box.uv[i]);
    }
    for (int t : box.triangles) into.triangles.push_back(base + t);
}

// Degrees from +z towards +x, so (1, 0, 0) gives 90; the y part is ignored.
float Yaw(Vector3 dir) {
    return std::atan2(dir.x, dir.z) * 180.0f / std::numbers::pi_v<float>;
}

Vector3 RightOf(Vector3 d) {
    return {d.z, 0, -d.x};
}

// The 7 m pole is centred at 3.5 m so that it stands on foot. The 1.8 m arm, centred 0.9 m out,
// starts at the pole's axis, and the lamp hangs near its far end.
void PathLight(PartMeshes& m, Vector3 foot, Vector3 towardsRoad) {
    const float yaw = Yaw(towardsRoad);
    AppendBox(m[kPole], foot + Vector3{0, 3.5f, 0}, {0.18f, 7, 0.18f}, 0);
    AppendBox(m[kPole], foot + towardsRoad * 0.9f + Vector3{0, 7, 0}, {0.12f, 0.12f, 1.8f}, yaw);
    AppendBox(m[kLamp], foot + towardsRoad * 1.7f + Vector3{0, 6.85f, 0}, {0.45f, 0.18f, 0.8f},
              yaw);
}

void StopSign(PartMeshes& m, Vector3 foot, Vector3 facing) {
    AppendBox(m[kPole], foot + Vector3{0, 1.25f, 0}, {0.08f, 2.5f, 0.08f}, 0);
    // An octagon seen from the road: two crossed boxes.
    const float yaw = Yaw(facing);
    AppendBox(m[kSignPlate], foot + Vector3{0, 2.6f, 0} + facing * 0.05f, {0.75f, 0.31f, 0.04f},
              yaw);
    AppendBox(m[kSignPlate], foot + Vector3{0, 2.6f, 0} + facing * 0.05f, {0.31f, 0.75f, 0.04f},
              yaw);
    // The square fills the corner notches left by the two crossed strips. Being 5 mm thinner, its
    // faces lie 2.5 mm behind theirs and do not coincide with them.
    AppendBox(m[kSignPlate], foot + Vector3{0, 2.6f, 0} + facing * 0.05f, {0.6f, 0.6f, 0.035f},
              yaw);
}

// Draws the trunk height first, then the crown size. Both crown boxes start 0.05 crowns below the
// trunk's top, so no gap shows: with h 2.5 and crown 3 they begin at 2.35 m and end at 5.05 m and
// 5.65 m.
void Tree(PartMeshes& m, CityRandom& random, Vector3 foot) {
    const float h = static_cast<float>(random.Range(2.2, 3.2));
    AppendBox(m[kTrunk], foot + Vector3{0, h * 0.5f, 0}, {0.3f, h, 0.3f}, 0);
    const float crown = static_cast<float>(random.Range(2.2, 3.4));
    AppendBox(m[kFoliage], foot + Vector3{0, h + crown * 0.4f, 0}, {crown, crown * 0.9f, crown},
              45);
    AppendBox(m[kFoliage], foot + Vector3{0, h + crown * 0.5f, 0},
              {crown * 0.8f, crown * 1.1f, crown * 0.8f}, 0);
}

// Even-odd test: counts the edges crossed by a ray from p towards +x, an odd count meaning inside.
bool InsidePlan(const std::vector<Vector2z>& polygon, Vector2z p) {
    bool in = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vector2z a = polygon[i], b = polygon[j];
        // Comparing with > on both ends counts a vertex shared by two edges once, and drops edges
        // of constant z before the division by b.z - a.z.
        if ((a.z > p.z) != (b.z > p.z) && p.x < (b.x - a.x) * (p.z - a.z) / (b.z - a.z) + a.x)
            in = !in;
    }
    return in;
}

void Clutter(PartMeshes& m, CityRandom& random, Vector3 foot, Vector3 along) {
    const float yaw = Yaw(along);
    // Three of the six values give a tree, so trees are half of the clutter. A tree also takes two
    // more draws from the stream than the other kinds.
    switch (random.RangeInclusive(0, 5)) {
        case 0:
        case 1:
        case 2:
            Tree(m, random, foot);
            break;
        case 3:  // a bench along the kerb
            AppendBox(m[kWood], foot + Vector3{0, 0.45f, 0}, {0.5f, 0.08f, 1.8f}, yaw);
            AppendBox(m[kWood], foot + Vector3{0, 0.8f, 0} - RightOf(along) * 0.22f,
                      {0.06f, 0.5f, 1.8f}, yaw);
            AppendBox(m[kPole], foot + Vector3{0, 0.22f, 0}, {0.45f, 0.44f, 0.1f}, yaw);
            break;
        case 4:  // a bin
            AppendBox(m[kBin], foot + Vector3{0, 0.5f, 0}, {0.55f, 1.0f, 0.55f}, yaw);
            break;
        default:  // a hydrant
            AppendBox(m[kHydrant], foot + Vector3{0, 0.4f, 0}, {0.3f, 0.8f, 0.3f}, 0);
            AppendBox(m[kHydrant], foot + Vector3{0, 0.55f, 0}, {0.55f, 0.14f, 0.14f}, yaw);
            break;
    }
}

void Show(SceneObject& parent, const char* name, PartMeshes& parts) {
    // Nothing was generated, for example when templates supplied everything, so no empty holder is
    // made.
    if (parts.empty()) return;
    SceneObject& holder = parent.scene().CreateObject(name, &parent);
    // The vertices already hold final positions, so holder and children sit at the origin.
    holder.placement().SetPosition(Vector3::Zero());
    for (auto& [part, mesh] : parts) {
        if (mesh.vertices.empty()) continue;
        SceneObject& child = parent.scene().CreateObject(kPartName[part], &holder);
        child.placement().SetPosition(Vector3::Zero());
        mesh.name = kPartName[part];
        mesh.RecalculateBounds();
        auto& h = child.AddComponent<MeshHolder>();
        // The mesh is moved out of the map, so its name and bounds are set beforehand and parts is
        // spent after this call.
        h.mesh = std::move(mesh);
        h.mesh.MarkChanged();
        child.AddComponent<MeshRenderer>().material().color = kPartColor[part];
    }
}

// Copies of a template at the points, turned to face `facing`.
void Place(SceneObject& parent, const ObjectTemplate& t, Vector3 at, Vector3 facing) {
    if (const SceneObject* root = t.root())
        parent.scene().Copy(*root, &parent, at, Quaternion::Euler(0, Yaw(facing), 0));
}

// The point and direction `distance` metres along the polyline.
bool Along(const List<Vector3>& line, float distance, Vector3& point, Vector3& dir) {
    // Uses up distance segment by segment: on segments of 10 m and 5 m, 12 leaves 2 m into the
    // second. Segments of practically no length are skipped, as they have no direction.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vector3 a = line[i], b = line[i + 1];
        const float length = Distance(a, b);
        if (length <= 1e-4f) continue;
        // The last segment takes whatever is left, and the min below holds the point at the line's
        // end.
        if (distance <= length || i + 2 == line.size()) {
            dir = (b - a) / length;
            point = a + dir * std::min(distance, length);
            // Flattened only after point is computed, so the point follows the slope while dir
            // stays a plan direction. A vertical segment falls back to forward.
            dir.y = 0;
            const float flat = dir.Magnitude();
            dir = flat > 1e-5f ? dir / flat : Vector3::Forward();
            return true;
        }
        distance -= length;
    }
    return false;
}

// Measured in space, slopes included, as Along measures it, so the two agree on distances.
float LineLength(const List<Vector3>& line) {
    float total = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) total += Distance(line[i], line[i + 1]);
    return total;
}

}  // namespace

void DressRoad(TesmoGraph& graph, std::size_t index, float lightSpacing,
               const DesignGeneration& generation) {
    if (index >= graph.roads.size()) return;
    SceneObject* roadObject = graph.roads[index].get();
    const TesmoRoad* road = roadObject ? roadObject->GetComponent<TesmoRoad>() : nullptr;
    if (!road) return;
    // The floor also keeps the loops below advancing when a zero or negative spacing is passed.
    const float spacing = std::max(lightSpacing, 5.0f);
    const float pavement = std::max(generation.edgeOffset, 1.5f);
    // Seeded by the road's index, so the dressing of one road does not depend on whether others
    // were dressed before it.
    CityRandom random(0x5eed + 7919LL * static_cast<long long>(index));
    const List<Vector3>& line = road->origPoints.size() >= 2 ? road->origPoints : road->cpPoints;
    const float length = LineLength(line);
    // Clear of the junctions at both ends.
    const float clear = road->roadWidth + pavement + 4;
    PartMeshes parts;
    const float half = road->roadWidth * 0.5f;
    int side = 1;
    // With a 10 m road, 2 m pavement, 30 m spacing and 100 m length, clear is 16 and lights stand
    // at 16, 46 and 76 m, right, left, right. A road shorter than twice clear gets none.
    for (float s = clear; s <= length - clear; s += spacing, side = -side) {
        Vector3 p, d;
        if (!Along(line, s, p, d)) break;
        const Vector3 out = RightOf(d) * static_cast<float>(side);
        const Vector3 foot = p + out * (half + 0.6f);
        if (graph.pathLightPrefab)
            Place(*roadObject, *graph.pathLightPrefab, foot, out * -1.0f);
        else
            PathLight(parts, foot, out * -1.0f);
    }
    // Clutter between the lights, on both pavements.
    for (float s = clear + spacing * 0.5f; s <= length - clear; s += spacing * 0.5f)
        for (int k : {1, -1}) {
            // Leaves about 35 % of the places empty, drawn separately for each side.
            if (random.Unit() < 0.35) continue;
            Vector3 p, d;
            if (!Along(line, s + static_cast<float>(random.Range(-3, 3)), p, d)) break;
            const Vector3 foot =
                p + RightOf(d) * (static_cast<float>(k) * (half + pavement * 0.55f));
            const auto& templates = graph.clutterObjectsPrefabs;
            if (!templates.empty()) {
                // The draw is made even if the chosen entry turns out to be unset; that place then
                // stays empty.
                const auto pick = static_cast<std::size_t>(
                    random.RangeInclusive(0, static_cast<int>(templates.size()) - 1));
                if (templates[pick]) Place(*roadObject, *templates[pick], foot, d);
            } else {
                Clutter(parts, random, foot, d);
            }
        }
    Show(*roadObject, kRoadDressingName, parts);
}

// Reads the cell's lots, so they must be in place before this runs; without them trees fill the
// whole inset block.
void PlantBlock(TesmoCell& cell, float edgeOffset) {
    std::vector<Vector3> cycle;
    for (const Ref<TesmoNode>& n : cell.cycleNodes)
        if (n) cycle.push_back(n->position);
    if (cycle.size() < 3) return;
    // The mean height of the corner nodes; all trees of the block stand on this one level.
    float ground = 0;
    for (Vector3 p : cycle) ground += p.y / static_cast<float>(cycle.size());
    // The block's inside, well clear of the pavements, and the lots as plan polygons.
    const BlockInset inside =
        InsetBlock(cycle, cell.parameters.roadWidth + 2 * (edgeOffset + kParkClearance));
    if (!inside.ok()) return;
    std::vector<std::vector<Vector2z>> lots;
    for (const TesmoLot& lot : cell.lots) {
        std::vector<Vector2z> print;
        for (Vector3 q : lot.lotPrint) print.push_back({q.x, q.z});
        if (print.size() >= 3) lots.push_back(std::move(print));
    }
    // The edge distance is needed besides the inside test: a point 2 m outside a lot passes the
    // first but is still too close.
    auto clear = [&](Vector2z p) {
        for (const std::vector<Vector2z>& lot : lots) {
            if (InsidePlan(lot, p)) return false;
            for (std::size_t i = 0; i < lot.size(); ++i)
                if (DistanceToSegment(p, lot[i], lot[(i + 1) % lot.size()]) < kParkClearance)
                    return false;
        }
        return true;
    };
    // Widened to 64 bits before multiplying, so a large seed does not overflow a 32-bit product.
    CityRandom random(static_cast<std::int64_t>(cell.parameters.seedValue) * 31 + 17);
    PartMeshes parts;
    for (const PlanPolygon& piece : inside.pieces) {
        float minX = 1e30f, minZ = 1e30f, maxX = -1e30f, maxZ = -1e30f;
        for (Vector2z q : piece) {
            minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
            minZ = std::min(minZ, q.z), maxZ = std::max(maxZ, q.z);
        }
        const std::vector<Vector2z> outline(piece.begin(), piece.end());
        // The grid starts half a spacing in from the bounding box: a piece 34 m wide gets columns
        // at 5, 15 and 25 m, each tree then shifted by up to 2 m.
        for (float z = minZ + kParkSpacing * 0.5f; z < maxZ; z += kParkSpacing)
            for (float x = minX + kParkSpacing * 0.5f; x < maxX; x += kParkSpacing) {
                const Vector2z p{x + static_cast<float>(random.Range(-2, 2)),
                                 z + static_cast<float>(random.Range(-2, 2))};
                // The jitter can push a point out of the piece, so the shifted point is tested.
                // The thinning draw comes last and is made only for points that pass both tests.
                if (!InsidePlan(outline, p) || !clear(p) || random.Unit() < 0.25) continue;
                Tree(parts, random, {p.x, ground + kPavementHeight, p.z});
            }
    }
    Show(cell.object(), kParkName, parts);
}

void PutUpStopSigns(TesmoGraph& graph, std::size_t index) {
    if (!graph.useStopSigns || index >= graph.masterGraph.size()) return;
    TesmoNode* node = graph.masterGraph[index].get();
    if (!node || node->adjacentNodes.size() < 3) return;
    // Of makes an empty junction when there is none, with trim 0 and no roads. The distances and
    // widths below therefore rely on the roads having been added and the junction refreshed first.
    RoadJunction* junction = RoadJunction::Of(*node);
    if (!junction) return;
    PartMeshes parts;
    for (const Ref<TesmoNode>& k : node->adjacentNodes) {
        if (!k) continue;
        Vector3 d = k->position - node->position;
        d.y = 0;
        const float length = d.Magnitude();
        // A neighbour straight above or at the node gives no plan direction to divide out.
        if (length < 1e-3f) continue;
        d = d / length;
        // The width of the road towards that neighbour.
        float width = 0;
        // Matches by the node at either end of the road; if several roads lead to the same
        // neighbour, the last in the list sets the width.
        for (const Ref<TesmoRoadMesh>& look : junction->roads)
            if (const TesmoRoad* r = look ? look->object().GetComponent<TesmoRoad>() : nullptr)
                if (r->srtNode.get() == k.get() || r->dstNode.get() == k.get())
                    width = r->roadWidth;
        // The stop line across the lane that drives in, just short of the patch: a strip 2 cm
        // proud of the asphalt, clear of its depth.
        const Vector3 lane =
            node->position + d * (junction->trim + 0.6f) - RightOf(d) * (width * 0.25f);
        // On a 10 m road the strip is 4.4 m wide and centred 2.5 m from the centre line, which
        // leaves 0.3 m free on both sides of the lane.
        AppendBox(parts[kMarking], lane + Vector3{0, 0.005f, 0}, {width * 0.5f - 0.6f, 0.03f, 0.5f},
                  Yaw(d));
        // On the right of a car driving in towards the node, facing it.
        const Vector3 foot =
            node->position + d * (junction->trim + 1.5f) - RightOf(d) * (width * 0.5f + 0.8f);
        if (graph.stopSignPrefab)
            Place(junction->object(), *graph.stopSignPrefab, foot, d);
        else
            StopSign(parts, foot, d);
    }
    // The stop lines are generated even when a template supplies the signs.
    Show(junction->object(), kStopSignsName, parts);
}

}  // namespace korvel
