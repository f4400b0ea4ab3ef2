/*
 * Arms a prop with a trigger sphere, frees its body when a car enters that sphere, and answers car
 * hits with a sound and one delayed removal. The handlers share rBody and triggerCol, so setup has
 * to run first; without a body they return at once.
 */
#include "world/activate_on_collision.h"

#include "world/car_tags.h"

namespace korvel {

namespace {

constexpr float kSelfDestructDelay = 5;  // s of game time from the first hit

}  // namespace

void ActivateOnCollision::BeforeFirstFrame() {
    // The list is also a described field, so earlier contents are dropped before the clips are
    // loaded.
    hitClips.clear();
    for (AudioClip* clip : Resources::LoadAll<AudioClip>("HitClips")) hitClips.push_back(clip);
    if (!hitClips.empty()) aSource = &object().AddComponent<AudioSource>();
    if (!rBody) rBody = object().GetComponent<RigidBody>();
    if (!rBody) {
        // A scene fault: said once, and the prop never reacts.
        Log::Warning("ActivateOnCollision on \"" + object().path() +
                     "\" has no rigid body; the prop is left as it stands");
        return;
    }
    auto& sphere = object().AddComponent<SphereCollider>();
    sphere.isTrigger = true;
    sphere.radius = triggerRadius;
    triggerCol = &sphere;
}

void ActivateOnCollision::OnBodyEnter(Collider& other) {
    if (!rBody || !triggerCol || !IsCarBody(other)) return;
    rBody->SetKinematic(false);
    object().scene().Destroy(*triggerCol);
}

void ActivateOnCollision::OnCollisionBegin(const Collision& collision) {
    if (!rBody || !IsCarBody(collision.other())) return;
    if (!hitClips.empty() && aSource)
        aSource->PlayOnce(hitClips[Random::Range(0, hitClips.Count())]);
    // The flag lets a single countdown start: with hits at 0 s and 3 s the removal still comes at
    // 5 s.
    if (!active) {
        active = true;
        StartSequence(SelfDestruct(), "SelfDestruct");
    }
}

Sequence ActivateOnCollision::SelfDestruct() {
    co_await WaitSeconds{kSelfDestructDelay};
    Scene& scene = object().scene();
    // Read after the wait, so the holder as it stands then counts.
    if (SceneObject* h = holder.get())
        scene.DestroyAtOnce(*h);
    else
        scene.DestroyAtOnce(object());
}

void ActivateOnCollision::Describe(Fields<ActivateOnCollision>& f) {
    using A = ActivateOnCollision;
    f.Field("rBody", &A::rBody).Field("triggerCol", &A::triggerCol);
    f.Field("triggerRadius", &A::triggerRadius).Field("hitClips", &A::hitClips);
    f.Field("holder", &A::holder);
}

}  // namespace korvel
