// VehicleCamera: a camera rig for a car. In follow mode it trails `target` smoothly (distance
// behind, height above, looking at the target); in anchor mode it sits at `fixedAnchor`
// (an inside view) with its rotation. It moves after every component's frame update.
#pragma once

#include "engine/component_api.h"
// The vehicle audio lived here before it had a file of its own; its users still include this.
#include "packages/vehicle/vehicle_audio.h"

namespace korvel {

class VehicleCamera : public Component {
  public:
    Ref<SceneObject> target;       // follow target ("targetSmoothFollow")
    Ref<SceneObject> fixedAnchor;  // inside-view anchor ("targetFixedPosition")
    bool useFixedAnchor = false;
    float distance = 6;    // metres behind the target
    float height = 2.5f;   // metres above it
    float smoothness = 5;  // 1/s: how fast the gap closes (exponential approach)

    void AfterUpdate() override;
    static void Describe(Fields<VehicleCamera>& f);
};

}  // namespace korvel
