#include "app/korvel_app.h"
#include "app/sample/sample_components.h"
#include "engine/widgets/widgets.h"
#include "packages/vehicle/register_vehicle_components.h"

namespace korvel {

void RegisterAllComponents() {
    RegisterWidgetComponents();
    RegisterVehicleComponents();
    RegisterSampleComponents();
}

}  // namespace korvel
