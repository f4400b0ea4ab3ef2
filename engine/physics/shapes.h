// The collision shapes a body can carry, in the body's own axes (metres). A shape may sit off
// the body's origin by `center`; the body's centre of mass stays at its origin, so a raised
// box lowers a car's centre of mass.
#pragma once

#include <variant>
#include <vector>

#include "engine/math/vector3.h"

namespace korvel {

struct BoxShape {
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};
};

struct SphereShape {
    float radius = 0.5f;
};

// Along the body's y axis; `height` is the whole length, caps included (at least 2 radius).
struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f;
};

// A static triangle mesh: the vertices and triangles (three indices each) of a Mesh, scaled
// per axis. Concave, so only static or kinematic bodies and triggers should carry one.
struct TriangleMeshShape {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    Vector3 scale{1, 1, 1};
};

// A grid of heights (metres above the body's origin), `columns` samples along x by `rows`
// samples along z, stored row by row (index = row * columns + column). The grid covers
// sizeX by sizeZ metres with its first sample at the body's origin, like a terrain whose
// corner is its position.
struct HeightFieldShape {
    int columns = 0;
    int rows = 0;
    float sizeX = 1;
    float sizeZ = 1;
    std::vector<float> heights;
};

struct Shape {
    std::variant<BoxShape, SphereShape, CapsuleShape, TriangleMeshShape, HeightFieldShape> kind =
        BoxShape{};
    Vector3 center;  // offset of the shape from the body's origin, in the body's axes

    Shape() = default;
    template <typename K>
    Shape(K k, Vector3 c = {}) : kind(std::move(k)), center(c) {}
};

}  // namespace korvel
