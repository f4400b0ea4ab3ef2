#include "roadgraph/city/city_digest.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/physics/collider.h"
#include "engine/render/mesh_holder.h"
#include "engine/scene/scene_object.h"

namespace korvel {

namespace {

struct Fnv {
    std::uint64_t h = 0xcbf29ce484222325ull;
    void Byte(std::uint8_t b) { h = (h ^ b) * 0x100000001b3ull; }
    void Int(std::int64_t v) {
        for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
    }
    // Millimetres, so the last bits of a float do not decide the digest.
    void Length(float v) { Int(std::isfinite(v) ? std::llround(static_cast<double>(v) * 1000.0) : -1); }
};

void Walk(const SceneObject& o, Fnv& f) {
    for (const MeshHolder* m : o.GetComponents<MeshHolder>()) {
        f.Int(static_cast<std::int64_t>(m->mesh.vertices.size()));
        for (const Vector3& v : m->mesh.vertices) f.Length(v.x), f.Length(v.y), f.Length(v.z);
        for (int t : m->mesh.triangles) f.Int(t);
    }
    for (const SceneObject* child : o.children()) Walk(*child, f);
}

}  // namespace

std::string CityDigest(const SceneObject& graphObject, const SceneObject* terrain) {
    Fnv f;
    Walk(graphObject, f);
    if (terrain)
        if (const TerrainCollider* t = terrain->GetComponent<TerrainCollider>())
            for (float h : t->heights) f.Int(std::llround(static_cast<double>(h) * 1e6));
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(f.h));
    return text;
}

}  // namespace korvel
