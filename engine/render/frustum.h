// The six planes of a camera's view volume, for culling draw items by their world bounds.
// Built from a view-projection matrix; shared by the OpenGL and headless renderers so both
// cull the same items.
#pragma once

#include "engine/mesh/mesh.h"
#include "engine/render/matrix4.h"

namespace korvel {

struct Plane {
    Vector3 normal;  // points into the volume
    float distance = 0;
    float SignedDistance(Vector3 p) const { return Dot(normal, p) + distance; }
};

struct Frustum {
    Plane planes[6];  // left, right, bottom, top, near, far

    static Frustum FromViewProjection(const Matrix4& viewProjection);
    // True unless the box lies wholly outside one plane (conservative: may keep a box that
    // is just outside a corner).
    bool Intersects(const Bounds& worldBox) const;
};

// The axis-aligned box that holds `local` after transforming it by `world`.
Bounds TransformBounds(const Bounds& local, const Matrix4& world);
// The smallest box holding both.
Bounds Encapsulate(const Bounds& a, const Bounds& b);

}  // namespace korvel
