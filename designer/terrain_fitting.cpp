// Terrain fitting: the height map flattened into small level pads under road points (all at
// once, or one point per step as a preview), restored and refitted to every road, and paths
// snapped down onto the terrain.
#include <algorithm>
#include <cmath>

#include "designer/terrain_pad.h"
#include "designer/tesmo_designer.h"
#include "engine/physics/collider.h"
#include "engine/render/primitive_objects.h"
#include "roadgraph/tesmo_road.h"

namespace korvel {

// Turns road points into level squares in the height map and moves paths onto the ground. PadUnder
// maps a point to a clipped block of samples, and FlattenAt fills that block with one height, for
// a whole list at once or one point per wait. Points are taken from high to low, so where pads
// overlap the lowest point decides. A full refit puts originalHeights back first, so pads from
// earlier fits do not remain.
std::optional<TerrainPad> PadUnder(Vector3 p, Vector3 corner, Vector3 size, int xResolution,
                                   int zResolution, int area) {
    if (area <= 0 || xResolution <= 0 || zResolution <= 0 || !(size.x > 0) || !(size.z > 0))
        return std::nullopt;
    // With 50 samples over 100 metres, a point 10 metres from the corner gives column 5, and area
    // 3 then covers columns 4 to 6.
    const double column = std::trunc((static_cast<double>(p.x) - corner.x) / size.x * xResolution);
    const double row = std::trunc((static_cast<double>(p.z) - corner.z) / size.z * zResolution);
    // NaN would slip through the empty-block test below, because comparisons with it are false,
    // and converting it to int is undefined.
    if (!std::isfinite(column) || !std::isfinite(row)) return std::nullopt;
    const double lowColumn = column - area / 2, lowRow = row - area / 2;
    // At column 0 with area 3 the block would start at -1 and end before 2; clipping leaves
    // columns 0 and 1, width 2.
    const double c0 = std::max(lowColumn, 0.0), r0 = std::max(lowRow, 0.0);
    const double c1 = std::min(lowColumn + area, static_cast<double>(xResolution));
    const double r1 = std::min(lowRow + area, static_cast<double>(zResolution));
    if (c1 <= c0 || r1 <= r0) return std::nullopt;
    return TerrainPad{static_cast<int>(c0), static_cast<int>(r0), static_cast<int>(c1 - c0),
                      static_cast<int>(r1 - r0)};
}

namespace {

// Highest first; equal heights keep their order.
List<Vector3> HighestFirst(const List<Vector3>& points) {
    List<Vector3> sorted = points;
    std::stable_sort(sorted.begin(), sorted.end(), [](Vector3 a, Vector3 b) { return a.y > b.y; });
    return sorted;
}

}  // namespace

void TesmoDesigner::FlattenAt(Vector3 p, bool damped) {
    TerrainCollider& t = *terr;
    const Vector3 corner = t.object().placement().position();
    const Vector3 size = t.size;
    // The height map stores fractions of size.y above the corner, so the world height is offset
    // and scaled first.
    float h = (p.y - corner.y - 0.11f) / size.y;
    if (damped) h += heightDamper;
    desiredHeight = h;
    std::optional<TerrainPad> pad =
        PadUnder(p, corner, size, xResolution, zResolution, terrainHeightArea);
    if (!pad) return;
    // The read only supplies rows of the right shape; every sample in them is overwritten.
    std::vector<std::vector<float>> block =
        t.GetHeights(pad->column, pad->row, pad->width, pad->height);
    for (auto& rowSamples : block) std::fill(rowSamples.begin(), rowSamples.end(), h);
    t.SetHeights(pad->column, pad->row, block);
}

void TesmoDesigner::DropTerrainAtVectors(const List<Vector3>& points) {
    if (!terr) return;
    for (const Vector3& p : HighestFirst(points)) FlattenAt(p, true);
}

void TesmoDesigner::UpdateTerrainToAllPaths() {
    if (terr && !originalHeights.empty()) terr->SetHeights(0, 0, originalHeights);
    std::vector<SceneObject*> roads = object().scene().FindAllByTag("Road");
    Log::Info("Upated All Paths: " + std::to_string(roads.size()));
    List<Vector3> all;
    for (SceneObject* o : roads)
        if (auto* road = o->GetComponent<TesmoRoad>())
            for (const Vector3& p : road->origPoints) all.push_back(p);
    Log::Info("All Points: " + std::to_string(all.Count()));
    DropTerrainAtVectors(all);
}

Sequence TesmoDesigner::PreviewTerrainAtVectors(List<Vector3> points) {
    const List<Vector3> sorted = HighestFirst(points);
    for (int i = 0;; ++i) {
        // Besides the end of the list, setting updateTerrain or losing the terrain ends the
        // preview at its next step.
        if (i >= sorted.Count() || updateTerrain || !terr) {
            FinishPreview();
            co_return;
        }
        FlattenAt(sorted[i], false);
        co_await WaitSeconds{delay};
    }
}

void TesmoDesigner::FinishPreview() {
    StopSequence("PreviewTerrainAtVectors");
}

void TesmoDesigner::AdjustPathToTerrainHeight(List<Vector3>& path) {
    for (Vector3& p : path) {
        sampleHit = Physics::Raycast(p + Vector3(0, slopeHeight, 0), Vector3::Down());
        // When the probe misses, or meets something without the terrain tag first, the point stays
        // where it was.
        if (!sampleHit || sampleHit->collider->object().tag() != terrainTag) continue;
        p = sampleHit->point;
        CreatePrimitive(object().scene(), PrimitiveType::Cube, "Cube").placement().SetPosition(p);
    }
}

}  // namespace korvel
