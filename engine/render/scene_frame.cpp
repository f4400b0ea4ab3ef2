#include "engine/render/scene_frame.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_renderer.h"
#include "engine/effects/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/terrain_renderer.h"
#include "engine/scene/scene.h"

namespace korvel {

DrawMaterial LookOf(const Material* material, TextureCache& textures) {
    DrawMaterial look;
    if (!material) return look;
    look.name = material->name();
    look.color = material->GetColor("_Color");
    look.texture = textures.ForMaterial(*material);
    return look;
}

void CollectCameras(const Scene& scene, RenderFrame& frame, std::vector<Camera*>& cameras) {
    frame.cameras.clear();
    cameras.clear();
    for (Camera* c : scene.FindComponentsOfType<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        frame.cameras.push_back(c->Desc());
        cameras.push_back(c);
    }
}

namespace {

struct Collector {
    RenderFrame& frame;
    TextureCache& textures;
    const Mesh& spriteQuad;
    const Camera* mainCamera;

    void Add(const MeshRenderer& r) {
        const MeshHolder* holder = r.object().GetComponent<MeshHolder>();
        if (!holder || holder->mesh.vertices.empty()) return;
        const Placement& p = r.placement();
        DrawItem item = DrawItem::At(&holder->mesh, p.position(), p.rotation(), p.lossyScale(),
                                     LookOf(r.drawnMaterial(), textures));
        item.layer = r.object().layer();
        item.isStatic = r.isStatic;
        frame.items.push_back(std::move(item));
    }
    void Add(TerrainRenderer& t) {
        const Mesh& mesh = t.UpdatedMesh();
        if (mesh.vertices.empty()) return;
        // A terrain neither turns nor scales: its size is in metres.
        DrawItem item = DrawItem::At(&mesh, t.placement().position(), {}, {1, 1, 1},
                                     LookOf(t.material.get(), textures));
        item.layer = t.object().layer();
        frame.items.push_back(std::move(item));
    }
    void Add(const SpriteRenderer& s) {
        const Texture* texture = textures.ForSprite(s.sprite.get());  // also sizes the sprite
        Vector2 size = s.size();
        if (size.x <= 0 || size.y <= 0) return;
        const Placement& p = s.placement();
        // A billboard takes the main camera's rotation, so it lies in the camera's picture plane.
        Quaternion rotation =
            s.billboard && mainCamera ? mainCamera->placement().rotation() : p.rotation();
        DrawMaterial look;
        look.name = s.sprite->name();
        look.color = s.color;
        look.texture = texture;
        look.unlit = true;
        Vector3 scale = p.lossyScale();
        DrawItem item = DrawItem::At(&spriteQuad, p.position(), rotation,
                                     {scale.x * size.x, scale.y * size.y, 1}, look);
        item.layer = s.object().layer();
        frame.items.push_back(std::move(item));
    }
    void Add(const ParticleRenderer& r) {
        const ParticleSystem* system = r.object().GetComponent<ParticleSystem>();
        if (!system) return;
        const Quaternion facing = mainCamera ? mainCamera->placement().rotation() : Quaternion{};
        DrawMaterial base = LookOf(r.material.get(), textures);
        base.unlit = true;
        const Color tint = system->startColor;
        const float size = system->startSize;
        for (const Particle& p : system->particles()) {
            DrawMaterial look = base;
            float fade = 1 - p.age / p.lifetime;
            look.color = {base.color.r * tint.r, base.color.g * tint.g, base.color.b * tint.b,
                          base.color.a * tint.a * fade};
            DrawItem item = DrawItem::At(&spriteQuad, p.position, facing, {size, size, 1}, look);
            item.layer = r.object().layer();
            frame.items.push_back(std::move(item));
        }
    }
    // What a component type draws, worked out once per type: a type test on every component
    // of the scene every frame would cost more than the drawing it finds.
    enum class Kind { None, Mesh, Sprite, Terrain, Particles, Light };
    static Kind KindOf(Component& c) {
        static std::unordered_map<const std::type_info*, Kind> kinds;
        const std::type_info* type = &typeid(c);
        auto it = kinds.find(type);
        if (it != kinds.end()) return it->second;
        Kind kind = Kind::None;
        if (dynamic_cast<MeshRenderer*>(&c)) kind = Kind::Mesh;
        else if (dynamic_cast<SpriteRenderer*>(&c)) kind = Kind::Sprite;
        else if (dynamic_cast<TerrainRenderer*>(&c)) kind = Kind::Terrain;
        else if (dynamic_cast<ParticleRenderer*>(&c)) kind = Kind::Particles;
        else if (dynamic_cast<Light*>(&c)) kind = Kind::Light;
        kinds.emplace(type, kind);
        return kind;
    }
    void Add(Component& c) {
        switch (KindOf(c)) {
            case Kind::Mesh: return Add(static_cast<MeshRenderer&>(c));
            case Kind::Sprite: return Add(static_cast<SpriteRenderer&>(c));
            case Kind::Terrain: return Add(static_cast<TerrainRenderer&>(c));
            case Kind::Particles: return Add(static_cast<ParticleRenderer&>(c));
            case Kind::Light: frame.lights.push_back(static_cast<Light&>(c).Desc()); return;
            case Kind::None: return;
        }
    }
};

}  // namespace

void CollectDrawables(const Scene& scene, RenderFrame& frame, TextureCache& textures,
                      const Mesh& spriteQuad, const Camera* mainCamera) {
    frame.items.clear();
    frame.lights.clear();
    // One walk over the scene, in scene order, for every kind of renderer and light.
    Collector collect{frame, textures, spriteQuad, mainCamera};
    for (SceneObject* o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (c->isActiveAndEnabled()) collect.Add(*c);
    }
    const RenderSettings& settings = RenderSettings::Current();
    frame.fog = settings.fog;
    frame.ambient = settings.ambient;
}

}  // namespace korvel
