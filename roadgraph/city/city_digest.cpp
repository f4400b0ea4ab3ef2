/*
 * Folds meshes and terrain heights into one 64-bit number, byte by byte. Each value is mixed into
 * the result of those before it, so the order of the calls counts, and HierarchyOrder supplies a
 * repeatable one.
 */
#include "roadgraph/city/city_digest.h"

#include <cmath>
#include <cstdio>

#include "engine/physics/collider.h"
#include "engine/render/mesh_holder.h"
#include "engine/scene/scene_object.h"

namespace korvel {

namespace {

// Millimetres, so the last bits of a float do not decide the digest.
std::int64_t Millimetres(float v) {
    // Rounding a NaN or infinity has no defined result, so both become -1.
    return std::isfinite(v) ? std::llround(static_cast<double>(v) * 1000.0) : -1;
}

}  // namespace

void CityDigester::Int(std::int64_t v) {
    // Shifting takes the lowest byte first whatever the machine's byte order.
    for (int i = 0; i < 8; ++i)
        h_ = (h_ ^ ((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xff)) * 0x100000001b3ull;
}

void CityDigester::AddMeshes(const SceneObject& o) {
    for (const MeshHolder* m : o.GetComponents<MeshHolder>()) {
        // The count goes in first, so even an empty mesh leaves a trace.
        Int(static_cast<std::int64_t>(m->mesh.vertices.size()));
        for (const Vector3& v : m->mesh.vertices)
            Int(Millimetres(v.x)), Int(Millimetres(v.y)), Int(Millimetres(v.z));
        for (int t : m->mesh.triangles) Int(t);
    }
}

void CityDigester::AddTerrain(const SceneObject& terrain) {
    if (const TerrainCollider* t = terrain.GetComponent<TerrainCollider>())
        for (float h : t->heights) Int(std::llround(static_cast<double>(h) * 1e6));
}

std::string CityDigester::Hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h_));
    return text;
}

std::vector<SceneObject*> HierarchyOrder(SceneObject& root) {
    std::vector<SceneObject*> order;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        const auto& children = o->children();
        // Pushed last to first, so the first child is popped next and its whole branch comes
        // before its sibling.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return order;
}

}  // namespace korvel
