/*
 * Turns component fields into shapes and passes changes on to the live bodies. Each collider type
 * makes a Shape from its fields and the object's scale, and a ShapeKey from the same inputs, so
 * that a changed key means a changed shape. A rigid body has no body of its own: it looks up its
 * main collider on each call and acts on that collider's body. Values given to a body at once are
 * also noted in the applied and synced members, which PhysicsSystem shares as a friend. Without a
 * live body the setters change just the field, and forces and impulses do nothing.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/physics/physics_system.h"
#include "engine/scene/component_types.h"
#include "engine/scene/scene_object.h"

namespace korvel {

namespace {

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float MaxOf(Vector3 v) {
    return std::max({v.x, v.y, v.z});
}

// The world a live collider's body lives in, or null.
PhysicsWorld* WorldOf(BodyId body) {
    // A stored id can belong to a body that is no longer alive, so it is checked against the
    // current world on each use.
    PhysicsWorld* w = body ? CurrentPhysicsWorld() : nullptr;
    return w && w->IsAlive(body) ? w : nullptr;
}

// Terrain maps are kept to a size a height field can hold.
constexpr int kMaxTerrainResolution = 4097;
bool TerrainHasGrid(int resolution) {
    return resolution >= 2 && resolution <= kMaxTerrainResolution;
}

// Every collider type declares the trigger flag of the base first.
template <typename T>
Fields<T>& TriggerField(Fields<T>& f) {
    // &Collider::isTrigger has the type bool Collider::*, even when named through a derived class;
    // the cast makes it a member pointer of T, to match Fields<T>.
    return f.Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger))
        .Field("isStatic", static_cast<bool T::*>(&Collider::isStatic));
}

}  // namespace

// ---- Collider ----

RigidBody* Collider::attachedRigidBody() const {
    // The walk starts at the collider's own object. A disabled rigid body does not end it: the
    // search goes on to the parents. A collider without an object gets null.
    for (SceneObject* o = objectOrNull(); o; o = o->parent())
        if (RigidBody* rb = o->GetComponent<RigidBody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::SetTrigger(bool trigger) {
    isTrigger = trigger;
    if (PhysicsWorld* w = WorldOf(body_)) {
        w->SetTrigger(body_, trigger);
        // Noted only when a live body took the flag, so appliedTrigger_ keeps telling what the
        // body carries and not what the field says.
        appliedTrigger_ = trigger;
    }
}

void Collider::SetStatic(bool on) {
    isStatic = on;
    // Sent even when the flag keeps its value, which is how a settled static collider gets looked
    // at again.
    if (SceneObject* o = objectOrNull()) o->scene().NotifyChanged(*this);
}

// ---- shapes ----

Shape BoxCollider::MakeShape(Vector3 scale) const {
    // The size loses its sign but the center keeps it, so a mirrored object has its box on the
    // other side: size (2, 1, 1), center (1, 0, 0) and scale (-3, 1, 1) give half sizes (3, 0.5,
    // 0.5) around (-3, 0, 0).
    return Shape(BoxShape{Abs(Scale(size, scale)) * 0.5f}, Scale(center, scale));
}
ShapeKey BoxCollider::Key(Vector3 scale) const {
    // Holds every input of MakeShape. A field used there but left out here could change without
    // the body's shape being rebuilt.
    return {{center.x, center.y, center.z, size.x, size.y, size.z, scale.x, scale.y, scale.z}};
}
void BoxCollider::Describe(Fields<BoxCollider>& f) {
    TriggerField(f).Field("center", &BoxCollider::center);
    f.Field("size", &BoxCollider::size);
}

Shape SphereCollider::MakeShape(Vector3 scale) const {
    // A sphere cannot be stretched, so the largest axis counts: radius 0.5 under scale (1, 2, -3)
    // gives 1.5.
    return Shape(SphereShape{std::fabs(radius) * MaxOf(Abs(scale))}, Scale(center, scale));
}
ShapeKey SphereCollider::Key(Vector3 scale) const {
    return {{center.x, center.y, center.z, radius, scale.x, scale.y, scale.z, 0}};
}
void SphereCollider::Describe(Fields<SphereCollider>& f) {
    TriggerField(f).Field("center", &SphereCollider::center);
    f.Field("radius", &SphereCollider::radius);
}

Shape CapsuleCollider::MakeShape(Vector3 scale) const {
    const Vector3 s = Abs(scale);
    const float r = std::fabs(radius) * std::max(s.x, s.z);
    // The height never falls below the two caps. Radius 0.5 and height 2 under scale (3, 1, 1)
    // give r = 1.5 and a height of max(2, 3) = 3, which is a sphere.
    return Shape(CapsuleShape{r, std::max(std::fabs(height) * s.y, 2 * r)}, Scale(center, scale));
}
ShapeKey CapsuleCollider::Key(Vector3 scale) const {
    return {{center.x, center.y, center.z, radius, height, scale.x, scale.y, scale.z}};
}
void CapsuleCollider::Describe(Fields<CapsuleCollider>& f) {
    TriggerField(f).Field("center", &CapsuleCollider::center);
    f.Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
}

void MeshCollider::SetMesh(std::shared_ptr<const Mesh> m) {
    mesh = std::move(m);
    // A collider that is not live only stores the mesh. One with a body that is not static leaves
    // the new mesh to be found through its changed Key.
    if (!isActiveAndEnabled()) return;
    if (body()) {
        // A settled static one is not looked at step by step: it takes the new mesh in again.
        if (isStatic) object().scene().NotifyChanged(*this);
        return;
    }
    if (PhysicsSystem* physics = CurrentPhysicsSystem()) physics->BuildBodyNow(*this);
}

bool MeshCollider::HasShape() const {
    if (!mesh || mesh->triangles.empty()) return false;
    // Checking every index costs the mesh's size: once per mesh version.
    if (checked_.source != mesh.get() || checked_.version != mesh->version ||
        checked_.count != mesh->vertices.size() * 31 + mesh->triangles.size()) {
        checked_.source = mesh.get();
        checked_.version = mesh->version;
        checked_.count = mesh->vertices.size() * 31 + mesh->triangles.size();
        // A negative result is remembered too, so a broken mesh is not scanned again until its
        // address, version or sizes change.
        checkedValid_ = mesh->IsValid();
    }
    return checkedValid_;
}
Shape MeshCollider::MakeShape(Vector3 scale) const {
    TriangleMeshShape m;
    if (mesh) {
        m.vertices = mesh->vertices;
        m.triangles = mesh->triangles;
    }
    // The vertices stay unscaled; BulletShape hands the scale to Bullet as a local scaling of the
    // whole tree.
    m.scale = scale;
    return Shape(std::move(m));
}
ShapeKey MeshCollider::Key(Vector3 scale) const {
    ShapeKey k{{scale.x, scale.y, scale.z}};
    if (mesh) {
        k.source = mesh.get();
        k.version = mesh->version;
        // A new mesh at the address of a forgotten one: the sizes tell them apart.
        k.count = mesh->vertices.size() * 31 + mesh->triangles.size();
    }
    return k;
}
void MeshCollider::Describe(Fields<MeshCollider>& f) {
    TriggerField(f);
}

// ---- terrain ----

void TerrainCollider::Normalise() {
    if (!TerrainHasGrid(resolution)) return;
    const auto n = static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution);
    // Samples are not moved to fit a new resolution, only the count is put right. Index 3 is
    // column 0 of row 1 at resolution 3, but column 3 of row 0 at resolution 4.
    if (heights.size() != n) heights.resize(n, 0.0f);
}

float TerrainCollider::HeightAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= resolution || row >= resolution) return 0;
    const auto i = static_cast<std::size_t>(row) * static_cast<std::size_t>(resolution) +
                   static_cast<std::size_t>(column);
    return i < heights.size() ? heights.at(i) : 0.0f;
}

std::vector<std::vector<float>> TerrainCollider::GetHeights(int column, int row, int width,
                                                            int height) const {
    // Starts out as zeros, so samples outside the map need no writing below. A negative width or
    // height counts as 0.
    std::vector<std::vector<float>> block(
        static_cast<std::size_t>(std::max(height, 0)),
        std::vector<float>(static_cast<std::size_t>(std::max(width, 0))));
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            // 64-bit sums: a block far outside the map must not overflow.
            const long long cc = static_cast<long long>(column) + c,
                            rr = static_cast<long long>(row) + r;
            if (cc >= 0 && rr >= 0 && cc < resolution && rr < resolution)
                block[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                    HeightAt(static_cast<int>(cc), static_cast<int>(rr));
        }
    return block;
}

void TerrainCollider::SetHeights(int column, int row,
                                 const std::vector<std::vector<float>>& block) {
    if (!TerrainHasGrid(resolution)) return;
    Normalise();
    // Starts as an empty rectangle that the first written sample replaces; maxC still at -1 after
    // the loops means that no sample fell inside the map.
    long long minC = resolution, minR = resolution, maxC = -1, maxR = -1;
    for (std::size_t r = 0; r < block.size(); ++r)
        for (std::size_t c = 0; c < block[r].size(); ++c) {
            const long long cc = static_cast<long long>(column) + static_cast<long long>(c);
            const long long rr = static_cast<long long>(row) + static_cast<long long>(r);
            if (cc < 0 || rr < 0 || cc >= resolution || rr >= resolution) continue;
            heights.at(static_cast<std::size_t>(rr * resolution + cc)) = block[r][c];
            minC = std::min(minC, cc), maxC = std::max(maxC, cc);
            minR = std::min(minR, rr), maxR = std::max(maxR, rr);
        }
    if (maxC < 0) return;  // nothing inside the map
    ++heightsVersion_;
    PhysicsWorld* w = WorldOf(body());
    if (!w) return;
    // The body takes the rectangle around what was written, in metres.
    const int c0 = static_cast<int>(minC), r0 = static_cast<int>(minR);
    // Columns 4 to 6 give a width of 3. Rows of the block may differ in length, so the rectangle
    // can hold samples that were not written; reading back through HeightAt sends their present
    // values.
    const int wdt = static_cast<int>(maxC - minC + 1), hgt = static_cast<int>(maxR - minR + 1);
    std::vector<float> metres;
    metres.reserve(static_cast<std::size_t>(wdt) * static_cast<std::size_t>(hgt));
    for (int r = 0; r < hgt; ++r)
        for (int c = 0; c < wdt; ++c) metres.push_back(HeightAt(c0 + c, r0 + r) * size.y);
    w->SetHeights(body(), c0, r0, wdt, hgt, metres);
}

bool TerrainCollider::HasShape() const {
    // size.y only has to be finite: zero gives a flat terrain and a negative value turns the
    // heights downwards.
    return TerrainHasGrid(resolution) && std::isfinite(size.x) && std::isfinite(size.y) &&
           std::isfinite(size.z) && size.x > 0 && size.z > 0;
}

Shape TerrainCollider::MakeShape(Vector3 /*scale*/) const {
    HeightFieldShape h;
    h.columns = h.rows = resolution;
    h.sizeX = size.x;
    h.sizeZ = size.z;
    // Relies on HasShape being true, as the resolution is not checked here before it is squared as
    // an unsigned number. The object's scale plays no part, since size is already in metres.
    const auto n = static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution);
    h.heights.assign(n, 0.0f);
    for (std::size_t i = 0; i < n && i < heights.size(); ++i) h.heights[i] = heights.at(i) * size.y;
    return Shape(std::move(h));
}
ShapeKey TerrainCollider::Key(Vector3 /*scale*/) const {
    // Height writes go through SetHeights, which updates the body itself.
    return {{static_cast<float>(resolution), size.x, size.y, size.z}, nullptr, 0, heights.size()};
}
void TerrainCollider::Describe(Fields<TerrainCollider>& f) {
    TriggerField(f).Field("resolution", &TerrainCollider::resolution).Range(2, 1025);
    f.Field("size", &TerrainCollider::size).Field("heights", &TerrainCollider::heights);
}

// ---- RigidBody ----

Collider* RigidBody::mainCollider() const {
    SceneObject* o = objectOrNull();
    if (!o || !isActiveAndEnabled()) return nullptr;
    // Mostly the object's first collider (a remembered look-up): no scan needed then.
    auto fit = [](const Collider* c) {
        return c->isActiveAndEnabled() && c->HasShape() && c->CanBeMoved();
    };
    // The shortcut holds only for a solid collider. When the first one is a trigger, a solid one
    // further on still goes before it, so the scan is needed.
    if (Collider* first = o->GetComponent<Collider>(); first && !first->isTrigger && fit(first))
        return first;
    Collider* firstTrigger = nullptr;
    // A trigger sphere, a mesh and a box give the box; without the box the sphere is returned, as
    // the mesh fails CanBeMoved.
    for (Collider* c : o->GetComponents<Collider>()) {
        if (!fit(c)) continue;
        if (!c->isTrigger) return c;
        if (!firstTrigger) firstTrigger = c;
    }
    return firstTrigger;
}

BodyId RigidBody::body() const {
    Collider* c = mainCollider();
    return c ? c->body() : BodyId{};
}

void RigidBody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    BodyId b = body();
    if (PhysicsWorld* w = WorldOf(b)) {
        w->SetKinematic(b, kinematic);
        if (!kinematic) {  // a body let go starts at rest
            // The synced copies are cleared with the fields. Otherwise the zeros would look like
            // new values written by hand.
            velocity = angularVelocity = syncedVelocity_ = syncedAngular_ = Vector3{};
        }
    }
}

void RigidBody::SetVelocity(Vector3 v) {
    velocity = v;
    BodyId b = body();
    if (PhysicsWorld* w = WorldOf(b); w && w->GetType(b) == BodyType::Dynamic) {
        w->SetLinearVelocity(b, v);
        // Marks the value as already given to the body. Without a dynamic body this is skipped, so
        // a new value still differs from the synced one and can be told apart as a pending change.
        syncedVelocity_ = v;
    }
}

void RigidBody::SetAngularVelocity(Vector3 degreesPerSecond) {
    angularVelocity = degreesPerSecond;
    BodyId b = body();
    if (PhysicsWorld* w = WorldOf(b); w && w->GetType(b) == BodyType::Dynamic) {
        w->SetAngularVelocity(b, degreesPerSecond);
        syncedAngular_ = degreesPerSecond;
    }
}

void RigidBody::AddForce(Vector3 newtons) {
    BodyId b = body();
    if (PhysicsWorld* w = WorldOf(b); w && w->GetType(b) == BodyType::Dynamic)
        w->AddForce(b, newtons);
}

void RigidBody::AddImpulse(Vector3 newtonSeconds) {
    BodyId b = body();
    if (PhysicsWorld* w = WorldOf(b); w && w->GetType(b) == BodyType::Dynamic) {
        w->AddImpulse(b, newtonSeconds);
        // An impulse can change both the motion and the spin, so both are read back at once. A
        // velocity written straight to the field and not yet given to the body is replaced here.
        velocity = syncedVelocity_ = w->GetLinearVelocity(b);
        angularVelocity = syncedAngular_ = w->GetAngularVelocity(b);
    }
}

void RigidBody::MoveToPlacement() {
    Collider* c = mainCollider();
    if (!c) return;
    if (PhysicsWorld* w = WorldOf(c->body())) {
        const Placement& p = placement();
        // The pose is noted on the collider as well as given to the body, so this move does not
        // count as another change of placement later.
        c->syncedPosition_ = p.position();
        c->syncedRotation_ = p.rotation();
        w->SetPose(c->body(), c->syncedPosition_, c->syncedRotation_);
    }
}

void RigidBody::Describe(Fields<RigidBody>& f) {
    f.Field("mass", &RigidBody::mass).Field("isKinematic", &RigidBody::isKinematic);
    f.Field("useGravity", &RigidBody::useGravity).Field("drag", &RigidBody::drag);
    f.Field("angularDrag", &RigidBody::angularDrag).Field("velocity", &RigidBody::velocity);
    f.Field("angularVelocity", &RigidBody::angularVelocity);
}

void RegisterPhysicsComponents() {
    // Collider itself is left out: it is abstract, so no object of that type can be made.
    ComponentTypes::Register<BoxCollider>("BoxCollider");
    ComponentTypes::Register<SphereCollider>("SphereCollider");
    ComponentTypes::Register<CapsuleCollider>("CapsuleCollider");
    ComponentTypes::Register<MeshCollider>("MeshCollider");
    ComponentTypes::Register<TerrainCollider>("TerrainCollider");
    ComponentTypes::Register<RigidBody>("RigidBody");
}

}  // namespace korvel
