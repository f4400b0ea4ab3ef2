/*
 * Ties each render component class to the name ComponentTypes knows it by, in a single call that
 * takes no input and returns nothing.
 */
#include "engine/render/register_render_components.h"

#include "engine/effects/animator.h"
#include "engine/effects/particle_system.h"
#include "engine/effects/reflection_probe.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/terrain_renderer.h"
#include "engine/scene/component_types.h"

namespace korvel {

void RegisterRenderComponents() {
    // Type and string are separate arguments: a class can be renamed in C++ while its string
    // stays, but a changed string no longer matches scene files that use the old one.
    ComponentTypes::Register<Camera>("Camera");
    ComponentTypes::Register<MeshHolder>("MeshHolder");
    ComponentTypes::Register<MeshRenderer>("MeshRenderer");
    ComponentTypes::Register<SpriteRenderer>("SpriteRenderer");
    ComponentTypes::Register<Light>("Light");
    ComponentTypes::Register<SceneRenderSettings>("SceneRenderSettings");
    ComponentTypes::Register<ParticleSystem>("ParticleSystem");
    ComponentTypes::Register<ParticleRenderer>("ParticleRenderer");
    ComponentTypes::Register<Animator>("Animator");
    ComponentTypes::Register<ReflectionProbe>("ReflectionProbe");
    ComponentTypes::Register<TerrainRenderer>("TerrainRenderer");
}

}  // namespace korvel
