/*
 * Turns finished geometry, solid boxes and sprites into child objects of a given parent and
 * returns the new object for further changes. Positions are local to that parent, so what is built
 * moves with it.
 */
#include "station/build/build_parts.h"

#include "engine/physics/collider.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace korvel {

SceneObject& AddMesh(SceneObject& parent, const std::string& name, MeshBatch& batch,
                     const Look& look, bool isStatic) {
    SceneObject& o = CurrentScene().CreateObject(name, &parent);
    batch.tile = look.tile;
    o.AddComponent<MeshHolder>().mesh = batch.Finish();
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.isStatic = isStatic;
    r.material().color = look.color;
    // A look without a texture leaves the material's own texture setting untouched.
    if (look.texture) r.material().texture = look.texture;
    return o;
}

// The size is the full extent: a height of 2 around a centre at y 1 reaches from 0 to 2.
SceneObject& AddSolid(SceneObject& parent, Vector3 center, Vector3 size) {
    SceneObject& o = CurrentScene().CreateObject("Solid", &parent);
    o.placement().SetLocalPosition(center);
    o.AddComponent<BoxCollider>().size = size;
    return o;
}

SceneObject& AddPicture(SceneObject& parent, const std::string& name, const std::string& sprite,
                        Vector3 position, Vector3 eulerAngles, float pixelsPerUnit) {
    SceneObject& o = CurrentScene().CreateObject(name, &parent);
    o.placement().SetLocalPosition(position);
    o.placement().SetLocalEulerAngles(eulerAngles);
    SpriteRenderer& s = o.AddComponent<SpriteRenderer>();
    s.sprite = Resources::Load<Sprite>(sprite);
    // A sprite 500 pixels wide at 250 is 2 m wide.
    s.pixelsPerUnit = pixelsPerUnit;
    return o;
}

}  // namespace korvel
