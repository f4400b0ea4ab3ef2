#include "engine/physics/vehicle_settings.h"

namespace korvel {

std::vector<WheelSettings> VehicleSettings::CityCarWheels() {
    // Track 1.5 m, wheelbase 2.5 m; the suspension tops sit at the centre of mass height.
    std::vector<WheelSettings> w(4);
    const float x = 0.75f, front = 1.25f, rear = -1.25f;
    w[0].position = {-x, 0, front};
    w[1].position = {x, 0, front};
    w[2].position = {-x, 0, rear};
    w[3].position = {x, 0, rear};
    for (int i = 0; i < 2; ++i) w[i].steered = w[i].driven = true;
    return w;
}

}  // namespace korvel
