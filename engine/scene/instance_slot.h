// Class-wide Instance slots. A component publishes itself in a static Ref of its class:
//   static inline Ref<KorvelGame> Instance;
//   void OnCreate() override { PublishInstance(Instance, *this); }          // last one wins
//   if (!ClaimSurvivingInstance(Instance, *this, dntDestroyOnLoad)) return; // first one wins
#pragma once

#include "engine/scene/ref.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace korvel {

// Scene-local slot: the last one created wins.
template <typename T>
void PublishInstance(Ref<T>& slot, T& self) {
    slot = &self;
}

// Surviving slot: the first one wins. A later one destroys its own object when keepAlive is
// on and returns false; the winner is marked to survive scene loads when keepAlive is on.
template <typename T>
bool ClaimSurvivingInstance(Ref<T>& slot, T& self, bool keepAlive) {
    if (slot && slot.get() != &self) {
        if (keepAlive) self.object().scene().Destroy(self.object());
        return false;
    }
    slot = &self;
    if (keepAlive) {
        SceneObject* root = &self.object();
        while (root->parent()) root = root->parent();
        root->MarkSurviveLoads();
    }
    return true;
}

}  // namespace korvel
