// TrainCarBuilder: builds the cars of a subway train under its own object when it is created:
// body, windows, roof and underframe, an interior to stand in (floor, benches, poles, light
// tubes, a lamp per car), solid walls and floor, and on the `doorSide` the sliding door panels
// (LeftDoor and RightDoor objects with their own colliders) that a door set moves. The other
// side shows closed doors. Cars line up along z, centred on the object; x is across the car.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class TrainCarBuilder : public Component {
  public:
    static constexpr float kWidth = 2.9f;      // metres across
    static constexpr float kFloorTop = 0.02f;  // metres above the object
    static constexpr float kCeiling = 2.5f;
    static constexpr float kDoorWidth = 1.6f;  // the opening; two panels of half this
    static constexpr float kDoorHeight = 2.1f;

    int cars = 2;
    float carLength = 16;  // metres
    float carGap = 1;      // metres between cars
    int doorsPerSide = 2;  // per car
    float doorSide = -1;   // -1: doors on the -x side, 1: on the +x side
    Color bodyColor{0.78f, 0.8f, 0.83f, 1};
    Color stripeColor{0.78f, 0.1f, 0.08f, 1};
    // A point light per car. The renderer lights every pixel with every light, so a car that
    // the hall's lamps reach anyway can do without.
    bool lamps = true;
    // Results, for the dump.
    int doorPanels = 0;

    void OnCreate() override;
    // The z of every door opening's centre, in the object's axes.
    std::vector<float> DoorCentres() const;
    static void Describe(Fields<TrainCarBuilder>& f);
};

}  // namespace korvel
