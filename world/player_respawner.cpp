/*
 * Shifts the player's car along the zone's forward direction and resets it. The game reference
 * taken before the first frame supplies the car; when it has no driven car, the entering collider
 * does.
 */
#include "world/player_respawner.h"

#include "engine/physics/collider.h"
#include "game/controller/korvel_game.h"
#include "packages/vehicle/vehicle_controller.h"
#include "world/car_tags.h"

namespace korvel {

void PlayerRespawner::BeforeFirstFrame() {
    GS = KorvelGame::Instance;
}

void PlayerRespawner::OnBodyEnter(Collider& other) {
    if (!HasBodyTag(other, kPlayerTag)) return;
    VehicleController* car = nullptr;
    SceneObject* moved = nullptr;
    KorvelGame* game = GS.get();
    if (game && game->carController) {
        car = game->carController.get();
        // The object moved is chosen apart from the controller, while the body and the reset
        // belong to the controller's car.
        moved = game->isOneCarController ? game->carDummy.get() : game->car.get();
    } else if ((car = CarOfBody(other))) {
        moved = &car->object();
    }
    if (!car || !moved) return;
    RigidBody* rb = car->object().GetComponent<RigidBody>();
    if (game && game->isOneCarController && rb) rb->SetKinematic(true);
    Placement& p = moved->placement();
    p.SetPosition(p.position() + placement().forward().Normalized() * respDistanceFromBorder);
    car->ResetVehicle();
    // Runs in both modes and after the reset, so physics takes over from the final placement.
    if (rb) rb->SetKinematic(false);
}

void PlayerRespawner::Describe(Fields<PlayerRespawner>& f) {
    f.Field("respDistanceFromBorder", &PlayerRespawner::respDistanceFromBorder);
}

}  // namespace korvel
