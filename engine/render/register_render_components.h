// Registers the render components scene files may name: Camera, MeshHolder, MeshRenderer,
// SpriteRenderer, Light, SceneRenderSettings, ParticleSystem, ParticleRenderer, Animator,
// ReflectionProbe, TerrainRenderer.
#pragma once

namespace korvel {

void RegisterRenderComponents();

}  // namespace korvel
