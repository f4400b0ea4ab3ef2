/*
 * Walks the object tree depth first, calling SetStatic on the renderers and colliders it finds.
 * Components already in the wanted state are notified and counted too.
 */
#include "engine/render/mark_static.h"

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace korvel {

int MarkStatic(SceneObject& root, bool on) {
    int marked = 0;
    for (MeshRenderer* r : root.GetComponents<MeshRenderer>()) r->SetStatic(on), ++marked;
    for (Collider* c : root.GetComponents<Collider>()) c->SetStatic(on), ++marked;
    for (SceneObject* child : root.children()) marked += MarkStatic(*child, on);
    return marked;
}

}  // namespace korvel
