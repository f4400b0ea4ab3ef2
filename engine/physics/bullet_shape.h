// Internal to engine/physics: a body's Bullet collision shape built from a Shape, with the
// data Bullet reads through pointers (mesh arrays, the height grid) kept alive beside it.
#pragma once

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <span>
#include <vector>

#include "engine/physics/shapes.h"

namespace korvel::physics_detail {

class BulletShape {
  public:
    // Raises an EngineError for shape data Bullet cannot take (bad indices, a grid whose
    // heights do not match its size).
    explicit BulletShape(const Shape& shape);
    ~BulletShape();
    BulletShape(const BulletShape&) = delete;
    BulletShape& operator=(const BulletShape&) = delete;

    btCollisionShape* Root() const { return compound_ ? compound_.get() : child_.get(); }
    // Convex shapes can be dynamic; meshes and height fields are concave.
    bool IsConcave() const { return concave_; }
    bool IsHeightField() const { return grid_ != nullptr; }
    // Inertia about the body's origin for a mass in kg (concave shapes use their box).
    btVector3 Inertia(float mass) const;
    // Writes a block into the grid (clipped to it). Returns true when the heights left the
    // range the shape was built for: the caller then takes the body out of the world, calls
    // RebuildHeightField and puts the body back with the new Root().
    bool WriteHeights(int column, int row, int width, int height, std::span<const float> v);
    void RebuildHeightField();

  private:
    void Wrap(const btVector3& offset);

    Vector3 center_;
    bool concave_ = false;
    std::unique_ptr<btCollisionShape> child_;
    std::unique_ptr<btCompoundShape> compound_;
    // Triangle mesh data (Bullet keeps pointers into these).
    std::vector<float> meshVertices_;
    std::vector<int> meshIndices_;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface_;
    // Height field data and the height range the current shape was built for.
    std::unique_ptr<HeightFieldShape> grid_;
    float minHeight_ = 0, maxHeight_ = 0;
};

}  // namespace korvel::physics_detail
