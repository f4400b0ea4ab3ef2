// What the station's builders put into the scene: mesh objects with a look of their own,
// solid boxes, and pictures (signs, light tubes, machine fronts) drawn as unlit sprites.
#pragma once

#include <string>

#include "engine/component_api.h"
#include "station/build/mesh_batch.h"

namespace korvel {

// A surface: colour times an optional texture (a sprite resource path), tiled every `tile` m.
struct Look {
    Color color = Color::White();
    const char* texture = nullptr;
    float tile = 1;
};

// A child of `parent` drawing `batch` with `look`; static renderers are batched with others.
SceneObject& AddMesh(SceneObject& parent, const std::string& name, MeshBatch& batch,
                     const Look& look, bool isStatic);
// A solid box collider (no picture) at a local centre, of a size, under `parent`.
SceneObject& AddSolid(SceneObject& parent, Vector3 center, Vector3 size);
// A picture in its object's xy plane, `pixelsPerUnit` sprite pixels to the metre.
SceneObject& AddPicture(SceneObject& parent, const std::string& name, const std::string& sprite,
                        Vector3 position, Vector3 eulerAngles, float pixelsPerUnit);

}  // namespace korvel
