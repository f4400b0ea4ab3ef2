#include "designer/geometry/building_extrusion.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "designer/geometry/ear_clipper.h"
#include "designer/geometry/vector2z.h"
#include "engine/core/random.h"

namespace korvel {

namespace {

// Twice the signed area in the (x, z) plan, positive when the points run counter-clockwise
// with x to the right and z up the page. Double keeps large city coordinates exact enough.
double SignedArea2(const List<Vector3>& print) {
    double sum = 0;
    const std::size_t n = print.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3& p = print[i];
        const Vector3& q = print[(i + 1) % n];
        sum += static_cast<double>(p.x) * q.z - static_cast<double>(q.x) * p.z;
    }
    return sum;
}

}  // namespace

std::string PickBuildingWallMaterial() {
    return "Building" + std::to_string(Random::Range(0, 3));
}

bool TesmoBuildGen::ExtrudePrint(List<Vector3> newPrint, float newHeight) {
    const int n = newPrint.Count();
    if (n < 3 || !std::isfinite(newHeight) ||
        !std::all_of(newPrint.begin(), newPrint.end(), [](Vector3 p) { return IsFinite(p); }))
        return false;
    // The tables below are written for a footprint running clockwise in the plan; one running
    // the other way gets each wall triangle and the roof polygon turned round, so its walls
    // still face out and its roof is still clipped and faces up.
    const bool counterClockwise = SignedArea2(newPrint) > 0;

    footPrint = std::move(newPrint);
    buildHeight = newHeight;
    roofPrint.clear();

    float top = footPrint[0].y;
    for (const Vector3& p : footPrint) top = std::max(top, p.y);
    const float roofY = top + buildHeight;

    // Vertex 2i is footprint point i, 2i + 1 the roof point above it; point 0 closes the ring.
    // Versions carry on from the replaced meshes so a holder watching them sees the change.
    Mesh walls;
    walls.version = wallMesh.version + 1;
    walls.vertices.reserve(2 * static_cast<std::size_t>(n + 1));
    for (const Vector3& p : footPrint) {
        roofPrint.push_back({p.x, roofY, p.z});
        walls.vertices.push_back(p);
        walls.vertices.push_back(roofPrint.back());
    }
    walls.vertices.push_back(footPrint[0]);
    walls.vertices.push_back(roofPrint[0]);
    for (int q = 0; q < n; ++q) {
        const int v = 2 * q;
        const int face[6] = {v, v + 2, v + 1, v + 1, v + 2, v + 3};
        const int turned[6] = {v, v + 1, v + 2, v + 1, v + 3, v + 2};
        const int* tri = counterClockwise ? turned : face;
        walls.triangles.insert(walls.triangles.end(), tri, tri + 6);
    }
    // The texture once per face, mirrored on every second face.
    static const Vector2 kWallUv[4] = {{1, 0}, {1, 1}, {0, 0}, {0, 1}};
    for (std::size_t k = 0; k < walls.vertices.size(); ++k) walls.uv.push_back(kWallUv[k % 4]);
    walls.RecalculateBounds();
    walls.RecalculateNormals();
    wallMesh = std::move(walls);

    // The ear clipper wants the polygon counter-clockwise in the plan.
    if (!counterClockwise) std::reverse(roofPrint.begin(), roofPrint.end());
    Mesh roof;
    roof.version = roofMesh.version + 1;
    std::vector<Vector2z> polygon;
    polygon.reserve(roofPrint.size());
    for (const Vector3& p : roofPrint) {
        roof.uv.push_back({p.x, p.z});  // world units, so roof materials tile per metre
        polygon.emplace_back(p.x, p.z);
    }
    roof.vertices.assign(roofPrint.begin(), roofPrint.end());
    roof.triangles = EarClipper::Triangulate(polygon);
    roof.RecalculateBounds();
    roof.RecalculateNormals();
    roofMesh = std::move(roof);
    return true;
}

}  // namespace korvel
