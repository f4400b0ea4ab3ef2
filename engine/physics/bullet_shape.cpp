/*
 * Checks a Shape, turns it into a Bullet shape and owns the arrays Bullet goes on reading through
 * pointers. The constructor picks a branch by kind and fills child_; a non-zero center then puts
 * the child into a one-child compound that carries the offset. Height fields go through
 * RebuildHeightField instead, which makes both parts. Later height writes go straight into the
 * grid the live shape reads, and only a height outside the known range calls for a rebuild and a
 * new Root().
 */
#include "engine/physics/bullet_shape.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine_error.h"

namespace korvel::physics_detail {

namespace {

constexpr float kDefaultMargin = 0.04f;

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}

float PositiveOr(float v, float fallback) {
    return std::isfinite(v) && v > 0 ? v : fallback;
}

std::unique_ptr<btCollisionShape> MakeBox(const BoxShape& s) {
    btVector3 half(std::fabs(s.halfExtents.x), std::fabs(s.halfExtents.y),
                   std::fabs(s.halfExtents.z));
    // fabs lets NaN and infinity through, so one test after it covers all three sizes. A zero size
    // passes and gives a flat box with margin 0.
    if (!IsFinite({half.x(), half.y(), half.z()}))
        ThrowEngineError("box shape with non-finite size");
    auto box = std::make_unique<btBoxShape>(half);
    // Bullet keeps the margin inside the box; a box thinner than twice the margin needs a
    // smaller one or its surface would sit outside the given size.
    box->setMargin(std::min(kDefaultMargin, 0.5f * half[half.minAxis()]));
    return box;
}

}  // namespace

BulletShape::BulletShape(const Shape& shape) : center_(shape.center) {
    if (!IsFinite(center_)) ThrowEngineError("shape with a non-finite center");
    btVector3 offset = ToBt(center_);
    if (auto* box = std::get_if<BoxShape>(&shape.kind)) {
        child_ = MakeBox(*box);
    } else if (auto* sphere = std::get_if<SphereShape>(&shape.kind)) {
        child_ = std::make_unique<btSphereShape>(PositiveOr(std::fabs(sphere->radius), 0.0f));
    } else if (auto* capsule = std::get_if<CapsuleShape>(&shape.kind)) {
        float r = PositiveOr(std::fabs(capsule->radius), 0.0f);
        float h = PositiveOr(std::fabs(capsule->height), 0.0f);
        // btCapsuleShape takes the length between the cap centres, not the whole height: r = 0.5
        // and h = 2 give 1. A height below 2 * r gives 0, which is a sphere.
        child_ = std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2 * r));
    } else if (auto* mesh = std::get_if<TriangleMeshShape>(&shape.kind)) {
        concave_ = true;
        const int vertexCount = static_cast<int>(mesh->vertices.size());
        if (mesh->triangles.size() % 3 != 0)
            ThrowEngineError("mesh shape: the triangle list is not a multiple of three");
        // Bullet follows indices without checking them against the vertex count, so a bad one has
        // to stop here.
        for (int i : mesh->triangles)
            if (i < 0 || i >= vertexCount)
                ThrowEngineError("mesh shape: triangle index " + std::to_string(i) +
                                 " is outside the " + std::to_string(vertexCount) + " vertices");
        for (Vector3 v : mesh->vertices)
            if (!IsFinite(v)) ThrowEngineError("mesh shape: a vertex is not finite");
        if (mesh->triangles.empty()) {
            child_ = std::make_unique<btEmptyShape>();
        } else {
            meshVertices_.reserve(mesh->vertices.size() * 3);
            for (Vector3 v : mesh->vertices)
                meshVertices_.insert(meshVertices_.end(), {v.x, v.y, v.z});
            meshIndices_ = mesh->triangles;
            // From here on both vectors must keep their storage: meshInterface_ holds their raw
            // addresses, with strides of three ints and three floats, and the tree shape refers to
            // meshInterface_.
            meshInterface_ = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(meshIndices_.size() / 3), meshIndices_.data(),
                static_cast<int>(3 * sizeof(int)), vertexCount, meshVertices_.data(),
                static_cast<int>(3 * sizeof(float)));
            auto bvh = std::make_unique<btBvhTriangleMeshShape>(meshInterface_.get(), true);
            // A new local scaling makes Bullet build the tree a second time, so a scale of 1 skips
            // the call. A scale that is not finite is ignored and the mesh keeps its own size.
            if (IsFinite(mesh->scale) && mesh->scale != Vector3(1, 1, 1))
                bvh->setLocalScaling(ToBt(mesh->scale));
            child_ = std::move(bvh);
        }
    } else if (auto* grid = std::get_if<HeightFieldShape>(&shape.kind)) {
        concave_ = true;
        if (grid->columns < 2 || grid->rows < 2)
            ThrowEngineError("height field needs at least 2 x 2 samples");
        if (grid->heights.size() != static_cast<std::size_t>(grid->columns) * grid->rows)
            ThrowEngineError("height field of " + std::to_string(grid->columns) + " x " +
                             std::to_string(grid->rows) + " samples has " +
                             std::to_string(grid->heights.size()) + " heights");
        if (!(std::isfinite(grid->sizeX) && grid->sizeX > 0 && std::isfinite(grid->sizeZ) &&
              grid->sizeZ > 0))
            ThrowEngineError("height field needs a positive size");
        for (float h : grid->heights)
            if (!std::isfinite(h)) ThrowEngineError("height field: a height is not finite");
        grid_ = std::make_unique<HeightFieldShape>(*grid);
        auto [lo, hi] = std::minmax_element(grid_->heights.begin(), grid_->heights.end());
        minHeight_ = *lo;
        maxHeight_ = *hi;
        RebuildHeightField();
        // Leaves before the Wrap below: RebuildHeightField has already added center_ to its
        // offset, and a second Wrap would replace that compound.
        return;
    }
    if (!offset.isZero()) Wrap(offset);
}

BulletShape::~BulletShape() {
    // The compound refers to the child; it goes first.
    compound_.reset();
    child_.reset();
}

// The compound keeps only a raw pointer to the child, so child_ stays the owner and must outlive
// compound_.
void BulletShape::Wrap(const btVector3& offset) {
    compound_ = std::make_unique<btCompoundShape>(false, 1);
    btTransform t;
    t.setIdentity();
    t.setOrigin(offset);
    compound_->addChildShape(t, child_.get());
}

void BulletShape::RebuildHeightField() {
    compound_.reset();
    // Bullet centres the grid on its local origin, halfway between the lowest and highest
    // height; the offset puts sample (0, 0) at height 0 on the body's origin.
    auto field = std::make_unique<btHeightfieldTerrainShape>(
        grid_->columns, grid_->rows, grid_->heights.data(), minHeight_, maxHeight_, 1, false);
    // Bullet's grid has its samples one unit apart, and n samples span n - 1 cells: 5 columns over
    // 8 m give a scale of 2.
    field->setLocalScaling(btVector3(grid_->sizeX / static_cast<float>(grid_->columns - 1), 1.0f,
                                     grid_->sizeZ / static_cast<float>(grid_->rows - 1)));
    child_ = std::move(field);
    // With sizeX = sizeZ = 100, heights from 2 to 6 and a zero center, the offset is (50, 4, 50).
    Wrap(ToBt(center_) +
         btVector3(0.5f * grid_->sizeX, 0.5f * (minHeight_ + maxHeight_), 0.5f * grid_->sizeZ));
}

bool BulletShape::WriteHeights(int column, int row, int width, int height,
                               std::span<const float> v) {
    if (!grid_) ThrowEngineError("the body has no height field");
    if (width < 0 || height < 0) ThrowEngineError("height block with a negative size");
    if (v.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        ThrowEngineError("height block of " + std::to_string(width) + " x " +
                         std::to_string(height) + " given " + std::to_string(v.size()) + " values");
    // The whole block is checked, clipped samples included, before the first write, so a call that
    // raises leaves the grid unchanged.
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i)
        if (!std::isfinite(v[i])) ThrowEngineError("height block: a height is not finite");
    bool grew = false;
    // Only the part of the block inside the grid is written (64-bit sums: no overflow).
    const long long c0 = std::max<long long>(column, 0);
    const long long r0 = std::max<long long>(row, 0);
    // column = -2 and width = 5 give c0 = 0 and c1 = 3; v is indexed from the block's own corner,
    // so each row is read from its third value on.
    const long long c1 =
        std::min<long long>(static_cast<long long>(column) + width, grid_->columns);
    const long long r1 = std::min<long long>(static_cast<long long>(row) + height, grid_->rows);
    for (long long r = r0; r < r1; ++r) {
        for (long long c = c0; c < c1; ++c) {
            float h = v[static_cast<std::size_t>((r - row) * width + (c - column))];
            grid_->heights[static_cast<std::size_t>(r * grid_->columns + c)] = h;
            // The range only widens: lowering the highest peak keeps maxHeight_ and returns false.
            // When it does widen, Bullet's field keeps the old bounds until RebuildHeightField
            // runs.
            if (h < minHeight_) minHeight_ = h, grew = true;
            if (h > maxHeight_) maxHeight_ = h, grew = true;
        }
    }
    return grew;
}

btVector3 BulletShape::Inertia(float mass) const {
    btVector3 inertia(0, 0, 0);
    if (mass <= 0) return inertia;
    if (!concave_ && child_->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
        child_->calculateLocalInertia(mass, inertia);
        return inertia;
    }
    // Concave shapes have no inertia of their own in Bullet: use the box around them.
    btTransform identity;
    identity.setIdentity();
    btVector3 lo, hi;
    child_->getAabb(identity, lo, hi);
    btVector3 size = hi - lo;
    // Solid box formula, m / 12 times the sum of the other two squared sides: 12 kg in a 2 x 1 x 2
    // box gives (5, 8, 5).
    return btVector3(size.y() * size.y() + size.z() * size.z(),
                     size.x() * size.x() + size.z() * size.z(),
                     size.x() * size.x() + size.y() * size.y()) *
           (mass / 12.0f);
}

}  // namespace korvel::physics_detail
