// ObjectTemplate: a stored object (with components and children) that can be copied into the
// scene. Its root lives in the template store, a scene that never runs callbacks.
#pragma once

#include "engine/resources/asset.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace korvel {

class ObjectTemplate : public Asset {
  public:
    explicit ObjectTemplate(SceneObject& root) : root_(root) {}
    // The stored object; null once the store is cleared.
    SceneObject* root() const { return root_.get(); }

  private:
    Ref<SceneObject> root_;
};

}  // namespace korvel
