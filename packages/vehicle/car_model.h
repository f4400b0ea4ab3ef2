// CarModel: the look of a car, built in code before the car's first frame (so fields set in
// code after AddComponent count; Rebuild builds it again): the painted body and
// roof, glass, bumpers, head and brake lights and four wheels (child objects under "Model"),
// and for a player's car the inside seen from the driver's seat (dashboard, steering wheel,
// roof liner, tinted windshield) with the "targetFixedPosition" anchor moved to the driver's
// eyes. With a VehicleController on the same object the wheels sit where the controller's
// wheels are, spin with its speed and the front ones turn with its steering angle; the brake
// lights light up while it brakes.
#pragma once

#include "engine/component_api.h"
#include "packages/vehicle/car_mesh.h"

namespace korvel {

class MeshRenderer;
class VehicleController;

class CarModel : public Component {
  public:
    CarStyle style = CarStyle::Hatchback;
    Color bodyColor{0.75f, 0.12f, 0.1f, 1};
    bool interior = false;          // build the inside view (player cars)
    bool placeDriverAnchor = true;  // move "targetFixedPosition" to the driver's eyes
    // Read back: the wheels' turn about their axle (degrees) and whether the brake lights are on.
    float wheelSpin = 0;
    bool braking = false;

    CarShape Shape() const;
    void Rebuild();
    void BeforeFirstFrame() override;
    void EveryFrame() override;
    static void Describe(Fields<CarModel>& f);

  private:
    Ref<SceneObject> wheels_[4];  // front left, front right, rear left, rear right
    Ref<SceneObject> steeringWheel_;
    Ref<MeshRenderer> brakeLights_;
    Quaternion steeringRest_;
};

}  // namespace korvel
