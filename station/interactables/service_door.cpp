/*
 * Swings a door between two rotations worked out in OnCreate. EveryFrame measures the player's
 * distance, which also decides the prompt in GuiPass, and starts a Swing on E; Swing turns the
 * door over several frames and flips doorStatus at the end.
 */
#include "station/interactables/service_door.h"

#include "engine/audio/audio_source.h"
#include "engine/render/mesh_renderer.h"

namespace korvel {

namespace {
// An object whose renderer is batched as static cannot move.
bool MarkedStatic(const SceneObject& o) {
    for (const MeshRenderer* r : o.GetComponents<MeshRenderer>())
        if (r->isStatic) return true;
    return false;
}
}  // namespace

void ServiceDoor::OnCreate() {
    if (MarkedStatic(object())) object().RemoveComponent(*this);  // at the end of the frame
    // Fixed at creation: later changes of the angle fields do not alter the swing.
    doorOpen = Quaternion::AngleAxis(doorOpenAngle, Vector3::Up());
    doorClosed = Quaternion::AngleAxis(doorClosedAngle, Vector3::Up());
    SceneObject* p = CurrentScene().FindByTag("Player");
    if (!p) {
        Log::Info("Servicedoor couldn't find 'Player' tag in scene. Ignoring class..");
        object().RemoveComponent(*this);
        return;
    }
    player = p;
}

void ServiceDoor::EveryFrame() {
    if (player && Distance(player->placement().position(), placement().position()) < kReach) {
        playerInRange = true;
        if (Input::GetKeyDown(Key::E)) {
            if (doorStatus) {
                StartSequence(Swing(doorClosed));
                PlayAtPoint(closeSound, placement().position());
            } else {
                StartSequence(Swing(doorOpen));
                PlayAtPoint(openSound, placement().position());
            }
        }
    } else {
        playerInRange = false;
    }
}

Sequence ServiceDoor::Swing(Quaternion target) {
    // The turn slows down as it nears the target and would hardly ever hit it exactly, hence the
    // 0.5 degree limit. At speed 10 and 60 frames per second each frame covers a sixth of the
    // rest, so 90 degrees take 29 frames. Clamp01 keeps frames longer than 0.1 s from
    // overshooting.
    while (Angle(placement().localRotation(), target) > 0.5f) {
        placement().SetLocalRotation(
            Slerp(placement().localRotation(), target, Clamp01(Time::frameTime() * speed)));
        co_await NextFrame{};
    }
    // Changes only now, so the prompt names the old action during the swing.
    doorStatus = !doorStatus;
    co_await NextFrame{};
}

void ServiceDoor::GuiPass() {
    if (playerInRange) DrawCentredPrompt(doorStatus ? "Press E to close" : "Press E to open", font);
}

void ServiceDoor::Describe(Fields<ServiceDoor>& f) {
    f.Field("doorOpenAngle", &ServiceDoor::doorOpenAngle);
    f.Field("doorClosedAngle", &ServiceDoor::doorClosedAngle).Field("speed", &ServiceDoor::speed);
    f.Field("openSound", &ServiceDoor::openSound).Field("closeSound", &ServiceDoor::closeSound);
    f.Field("font", &ServiceDoor::font).Field("doorStatus", &ServiceDoor::doorStatus);
    f.Field("playerInRange", &ServiceDoor::playerInRange);
}

}  // namespace korvel
