// Marks a generated, never-moving part of the world static in one call: every mesh renderer
// and collider of the object and its children. Static renderers are merged into batches per
// tile of the ground and culled per batch; static colliders leave the per-step physics sync.
// A static object that must change afterwards goes through MarkStatic (or SetStatic) again.
#pragma once

namespace korvel {

class SceneObject;

// Returns how many renderers and colliders it marked.
int MarkStatic(SceneObject& root, bool on = true);

}  // namespace korvel
