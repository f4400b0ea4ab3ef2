/*
 * Turns a camera description into the sanitised view that planning works with, and packs a mesh,
 * its placement and a material into a draw item.
 */
#include "engine/render/render_frame.h"

#include <utility>

namespace korvel {

CameraView CameraDesc::View(int screenWidth, int screenHeight) const {
    CameraView v;
    v.position = position;
    v.rotation = rotation;
    v.fieldOfView = fieldOfView;
    v.nearClip = nearClip;
    v.farClip = farClip;
    v.pixelRect = ViewportToPixels(viewport, screenWidth, screenHeight);
    return Sanitized(v);
}

DrawItem DrawItem::At(const Mesh* mesh, Vector3 position, const Quaternion& rotation, Vector3 scale,
                      DrawMaterial material) {
    // Layer 0 and not static, unless the caller changes these afterwards.
    DrawItem item;
    item.mesh = mesh;
    item.material = std::move(material);
    item.world = Matrix4::TRS(position, rotation, scale);
    return item;
}

}  // namespace korvel
