// FirstPersonWalker: a player on foot. Walks on the ground plane with the "Horizontal" and
// "Vertical" axes (WASD, arrows, a gamepad's left stick), looks about with the mouse and the
// gamepad's right stick ("LookX", "LookY"), falls under gravity and climbs steps up to
// `stepHeight`. The object's origin is at the feet; its capsule collider (and a kinematic rigid
// body, so trigger volumes notice it) is the scene's to add. Walls and floors are found by ray
// casts against solid colliders; triggers and the walker's own colliders are looked through.
// `head` (the camera) turns up and down, the walker itself about the vertical. While it walks
// (enabled, time running) the cursor is held in the window, so the mouse turns it without end;
// a pause lets the cursor go for the pause screen's buttons.
#pragma once

#include <optional>

#include "engine/component_api.h"
#include "engine/physics/physics_queries.h"

namespace korvel {

class FirstPersonWalker : public Component {
  public:
    Ref<SceneObject> head;    // pitched by the look input; usually the camera
    float moveSpeed = 3.5f;   // metres per second
    float mouseLook = 0.2f;   // degrees per pixel of mouse movement
    float stickLook = 120;    // degrees per second at full stick
    float gravity = 9.81f;    // metres per second squared
    float stepHeight = 0.4f;  // metres the walker climbs without a jump
    float radius = 0.3f;      // metres, as the capsule
    float height = 1.8f;      // metres, as the capsule
    float maxPitch = 80;      // degrees up or down
    // State, for the dump.
    float yaw = 0;
    float pitch = 0;
    float verticalSpeed = 0;  // metres per second, negative falling
    bool grounded = false;

    void BeforeFirstFrame() override;
    void EveryFrame() override;
    void OnDisabled() override;
    void OnDestroy() override;
    static void Describe(Fields<FirstPersonWalker>& f);

    // The nearest solid collider along a ray, looking through triggers and the walker itself.
    std::optional<RayHit> CastSolid(Vector3 origin, Vector3 direction, float maxDistance) const;

  private:
    void Look(float dt);
    Vector3 MoveAcross(Vector3 feet, Vector3 move) const;
    Vector3 PushOut(Vector3 feet) const;
    Vector3 Fall(Vector3 feet, float dt);
};

void RegisterWalkerComponents();

}  // namespace korvel
