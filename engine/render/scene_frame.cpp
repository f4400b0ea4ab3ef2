/*
 * Gathers a frame in three steps that the render system runs in order: cameras first, then the
 * dynamic items with lights and settings, then the static scene. The order matters, because the
 * dynamic step hands renderers newly marked static to the registry, and the static step after it
 * picks them up for the same frame. Mesh renderers of both kinds are turned into draw items by one
 * shared helper, so the static keeper can make an item afresh and compare it with the one it
 * stored.
 */
#include "engine/render/scene_frame.h"

#include <cstring>
#include <optional>

#include "engine/effects/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/light.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_renderer.h"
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

void CollectCameras(const RenderRegistry& registry, RenderFrame& frame,
                    std::vector<Camera*>& cameras) {
    // Both lists are filled in step, so cameras[i] is the component behind frame.cameras[i]; the
    // render system looks up components by frame index and relies on this.
    frame.cameras.clear();
    cameras.clear();
    for (Camera* c : registry.Cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        frame.cameras.push_back(c->Desc());
        cameras.push_back(c);
    }
}

namespace {

// The draw item of a mesh renderer, or none when its object holds no mesh to draw.
std::optional<DrawItem> ItemOf(const MeshRenderer& r, TextureCache& textures) {
    const MeshHolder* holder = r.object().GetComponent<MeshHolder>();
    if (!holder || holder->mesh.vertices.empty()) return std::nullopt;
    const Placement& p = r.placement();
    // The item points at the holder's own mesh and copies no vertices, so later edits to that mesh
    // show through the item.
    DrawItem item = DrawItem::At(&holder->mesh, p.position(), p.rotation(), p.lossyScale(),
                                 LookOf(r.drawnMaterial(), textures));
    item.layer = r.object().layer();
    item.isStatic = r.isStatic;
    return item;
}

// Turns one component into draw items for the frame, with one Add overload per component type. It
// holds references and lives only for a single gathering.
struct Collector {
    RenderFrame& frame;
    TextureCache& textures;
    const Mesh& spriteQuad;
    const Camera* mainCamera;

    void Add(const MeshRenderer& r) {
        if (auto item = ItemOf(r, textures)) frame.items.push_back(std::move(*item));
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
        // This also covers a missing sprite, whose size is zero, so the sprite can be dereferenced
        // below.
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
        // The quad is 1 x 1, so its scale is the sprite's size times the object's scale: a 2 x 1
        // metre sprite on an object scaled (3, 2, 5) is drawn 6 x 2, and the z scale is ignored.
        DrawItem item = DrawItem::At(&spriteQuad, p.position(), rotation,
                                     {scale.x * size.x, scale.y * size.y, 1}, look);
        item.layer = s.object().layer();
        frame.items.push_back(std::move(item));
    }
    void Add(const ParticleRenderer& r) {
        const ParticleSystem* system = r.object().GetComponent<ParticleSystem>();
        if (!system) return;
        const Quaternion facing = mainCamera ? mainCamera->placement().rotation() : Quaternion{};
        // The material is looked up once for all the particles; only the colour differs from one
        // to the next.
        DrawMaterial base = LookOf(r.material.get(), textures);
        base.unlit = true;
        const Color tint = system->startColor;
        const float size = system->startSize;
        for (const Particle& p : system->particles()) {
            DrawMaterial look = base;
            // Falls from 1 at birth to 0 at the end of life: at age 1.5 of a lifetime of 2 the
            // alpha is multiplied by 0.25.
            float fade = 1 - p.age / p.lifetime;
            look.color = {base.color.r * tint.r, base.color.g * tint.g, base.color.b * tint.b,
                          base.color.a * tint.a * fade};
            // Size comes from the system and position from the particle; the object's own scale
            // and rotation play no part here.
            DrawItem item = DrawItem::At(&spriteQuad, p.position, facing, {size, size, 1}, look);
            item.layer = r.object().layer();
            frame.items.push_back(std::move(item));
        }
    }
    // Finds the concrete type and calls the overload for it, which is a closer match than this
    // one, so the call doesn't come back here. A type not listed adds nothing, so a new drawable
    // needs a line here and its own overload.
    void Add(Component& c) {
        if (auto* m = ComponentAs<MeshRenderer>(c)) return Add(*m);
        if (auto* sprite = ComponentAs<SpriteRenderer>(c)) return Add(*sprite);
        if (auto* t = ComponentAs<TerrainRenderer>(c)) return Add(*t);
        if (auto* p = ComponentAs<ParticleRenderer>(c)) return Add(*p);
    }
};

}  // namespace

void CollectDrawables(RenderRegistry& registry, RenderFrame& frame, TextureCache& textures,
                      const Mesh& spriteQuad, const Camera* mainCamera) {
    frame.items.clear();
    frame.lights.clear();
    Collector collect{frame, textures, spriteQuad, mainCamera};
    // Set aside during the walk and handed over after it, since the registry moves them out of the
    // very list being walked.
    std::vector<Component*> nowStatic;
    for (Component* c : registry.drawables()) {
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* m = ComponentAs<MeshRenderer>(*c); m && m->isStatic) {
            nowStatic.push_back(c);  // marked by hand: drawn with the static ones from now on
            continue;
        }
        collect.Add(*c);
    }
    for (Component* c : nowStatic) registry.OnComponentChanged(*c);
    for (Component* c : registry.lights())
        if (c && c->isActiveAndEnabled()) frame.lights.push_back(static_cast<Light&>(*c).Desc());
    const RenderSettings& settings = RenderSettings::Current();
    frame.fog = settings.fog;
    frame.ambient = settings.ambient;
    // Copying the settings' sky would overwrite the running clock, so it is saved first and put
    // back.
    const float clock = frame.sky.time;
    frame.sky = settings.sky;
    frame.sky.time = clock;  // kept by the render system
    const GraphicsQuality quality = Graphics::Quality();
    frame.shadows = settings.shadows;
    // Only the frame's copy is switched off; the scene's setting is kept, so shadows return when
    // the quality allows them again.
    frame.shadows.enabled = settings.shadows.enabled && Graphics::ShadowsAllowed(quality);
    frame.maxPointLights = Graphics::MaxPointLights(quality);
}

// Makes a new StaticScene instead of editing the current one, which a frame may still share.
void StaticSceneKeeper::Rebuild(RenderRegistry& registry, TextureCache& textures) {
    auto scene = std::make_shared<StaticScene>();
    sources_.clear();
    versions_.clear();
    for (Component* c : registry.statics()) {
        if (!c || !c->isActiveAndEnabled()) continue;
        auto& r = static_cast<MeshRenderer&>(*c);
        auto item = ItemOf(r, textures);
        if (!item) continue;
        // versions_, sources_ and the scene's items share one index, so a renderer without an item
        // must be left out of all three.
        versions_.push_back(item->mesh->version);
        sources_.push_back(&r);
        scene->items.push_back(std::move(*item));
    }
    // Numbers start at 1 and are not reused by this keeper; the static batcher treats version 0 as
    // unnumbered and fingerprints the items instead.
    scene->version = nextVersion_++;
    current_ = std::move(scene);
    cursor_ = 0;
    ++rebuilds_;
}

void StaticSceneKeeper::Update(RenderRegistry& registry, TextureCache& textures,
                               RenderFrame& frame) {
    // The tests run from cheap to costly, and each later one is skipped once the scene is known to
    // be stale. That also keeps the checks off the stored renderer pointers after the registry's
    // set has changed.
    bool stale = !current_ || registry.staticChanges() != registryChanges_;
    // The global mesh count moves for dynamic meshes too, so it only prompts a look at the
    // versions of the static ones.
    if (!stale && Mesh::Changes() != meshChanges_) {
        for (std::size_t i = 0; i < versions_.size() && !stale; ++i)
            stale = current_->items[i].mesh->version != versions_[i];
    }
    // A few renderers a frame, round the set: still static, same mesh, look and placement?
    for (std::size_t n = 0; !stale && n < kChecksPerFrame && n < sources_.size(); ++n) {
        // The cursor carries on from the last frame. With 40 renderers and 16 checks a frame, a
        // change is noticed within three frames; a set smaller than 16 is gone round once a frame.
        cursor_ = (cursor_ + 1) % sources_.size();
        const MeshRenderer& r = *sources_[cursor_];
        const DrawItem& was = current_->items[cursor_];
        auto now = ItemOf(r, textures);
        // A missing item is tested before its fields are read. Matrices are compared byte for
        // byte, so the smallest move counts.
        stale = !r.isStatic || !now || now->mesh != was.mesh ||
                now->mesh->version != versions_[cursor_] || now->layer != was.layer ||
                !now->material.SameLook(was.material) ||
                std::memcmp(now->world.m, was.world.m, sizeof was.world.m) != 0;
    }
    if (stale) {
        registryChanges_ = registry.staticChanges();
        Rebuild(registry, textures);
    }
    // Stored even when nothing was rebuilt, or one dynamic mesh change would cause the version
    // scan on every later frame.
    meshChanges_ = Mesh::Changes();
    frame.statics = current_;
}

}  // namespace korvel
