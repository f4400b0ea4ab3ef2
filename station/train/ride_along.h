// Carrying a body along with a moving object (the train, the public-address zone): its
// placement becomes a child of the carrier, keeping its world placement, and returns to the
// scene root when it leaves. A body on its way out of the scene is left alone.
#pragma once

#include "engine/scene/scene_object.h"

namespace korvel {

inline void RideWith(SceneObject& body, SceneObject* carrier) {
    if (body.isDestroyed() || body.isPendingDestroy()) return;
    body.SetParent(carrier, true);
}

}  // namespace korvel
