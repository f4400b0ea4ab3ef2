// A loose prop of the driving world: it stands still on a kinematic body until a car comes
// within its proximity sphere, then physics takes over. Every hit by a car plays a random clip
// of the resource folder "HitClips" on the prop's own audio source, and the first hit starts
// the five-second "SelfDestruct" countdown that removes the holder (or the prop).
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/component_api.h"
#include "engine/physics/collider.h"

namespace korvel {

class ActivateOnCollision : public Component {
  public:
    Ref<RigidBody> rBody;            // the prop's body; its own object's when unset
    Ref<SphereCollider> triggerCol;  // the proximity sphere, made before the first frame
    float triggerRadius = 1;         // of the sphere, in the prop's local units
    List<Ref<AudioClip>> hitClips;   // every clip of "HitClips"
    Ref<SceneObject> holder;         // removed at self-destruction; the prop's object when unset

    void BeforeFirstFrame() override;
    void OnBodyEnter(Collider& other) override;
    void OnCollisionBegin(const Collision& collision) override;
    static void Describe(Fields<ActivateOnCollision>& f);

    bool countdownStarted() const { return active; }
    AudioSource* source() const { return aSource.get(); }

  private:
    Sequence SelfDestruct();

    Ref<AudioSource> aSource;
    bool active = false;
};

}  // namespace korvel
