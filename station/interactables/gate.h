// Gate: a ticket gate whose rotating parts stop blocking for 3 s (their box colliders are
// switched off), with a sound, whenever any body enters its trigger volume. Overlapping entries
// start overlapping sequences: the colliders come back 3 s after the first one.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/component_api.h"

namespace korvel {

class BoxCollider;

class Gate : public Component {
  public:
    Ref<AudioClip> gateSound;
    List<Ref<SceneObject>> gates;  // the rotating parts, each with a box collider on or below it

    void BeforeFirstFrame() override;
    void OnBodyEnter(Collider& other) override;
    static void Describe(Fields<Gate>& f);

  private:
    Sequence Open();
    void SetCollidersEnabled(bool enabled);

    List<Ref<BoxCollider>> boxColliders;
};

}  // namespace korvel
