#include "game/wheel/rudder.h"

#include "game/controller/korvel_game.h"
#include "packages/vehicle/vehicle_controller.h"

namespace korvel {

void Rudder::BeforeFirstFrame() {
    GS = KorvelGame::Instance;
}

void Rudder::EveryFrame() {
    if (GS->spaceType != SpaceType::space2D) return;
    // The one physics car turns the wheel less than a chosen car does.
    const bool oneCar = GS->isOneCarController;
    const float k = oneCar ? -0.7f : -2.0f;
    // A car not chosen yet (the slot is filled by Open) counts as inactive: the selection
    // screen is a normal state, not a fault to report every frame.
    const SceneObject* driven = (oneCar ? GS->carDummy : GS->car).get();
    if (!driven || !driven->activeSelf()) return;

    const float s = GS->carController->steeringAngle();
    const Quaternion target = Quaternion::Euler(0, 0, s * k);
    rudder->placement().SetRotation(
        Slerp(placement().rotation(), target, Time::frameTime() * smooth));
}

void Rudder::Describe(Fields<Rudder>& f) {
    f.Field("rudder", &Rudder::rudder).Field("smooth", &Rudder::smooth);
}

}  // namespace korvel
