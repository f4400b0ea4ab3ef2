/*
 * Ties the package's controller, camera, audio and car model classes to their type names, so it
 * has to run before a scene file naming them is read.
 */
#include "packages/vehicle/register_vehicle_components.h"

#include "packages/vehicle/car_model.h"
#include "packages/vehicle/vehicle_audio.h"
#include "packages/vehicle/vehicle_camera.h"
#include "packages/vehicle/vehicle_controller.h"

namespace korvel {

void RegisterVehicleComponents() {
    ComponentTypes::Register<VehicleController>("VehicleController");
    ComponentTypes::Register<VehicleCamera>("VehicleCamera");
    ComponentTypes::Register<VehicleAudio>("VehicleAudio");
    ComponentTypes::Register<CarModel>("CarModel");
}

}  // namespace korvel
