// Triangle mesh data: what the designer and the road graph build, the renderer draws and the
// physics service turns into mesh colliders. Front faces are the side from which a
// triangle's corners appear clockwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace korvel {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half sizes
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
};

struct Mesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Vector3> normals;
    std::vector<int> triangles;  // three vertex indices per triangle
    Bounds bounds;
    // Bumped on every change the renderer or a mesh collider must pick up.
    std::uint32_t version = 0;

    void Clear();
    // Normals from the triangles (area-weighted per vertex, clockwise front faces).
    void RecalculateNormals();
    void RecalculateBounds();
    void MarkChanged() {
        ++version;
        ++ChangeCounter();
    }
    // Counts every MarkChanged of any mesh (main thread), so a holder of many meshes can tell
    // that none changed without looking at each.
    static std::uint64_t Changes() { return ChangeCounter(); }
    // True when every triangle index names a vertex and uv (if any) matches the vertices.
    bool IsValid() const;

  private:
    static std::uint64_t& ChangeCounter() {
        static std::uint64_t changes = 0;
        return changes;
    }
};

}  // namespace korvel
