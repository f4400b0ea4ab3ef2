// VehicleCamera: a camera rig for a car. In follow mode it trails `target` smoothly (distance
// behind, height above, looking at the target); in anchor mode it sits at `fixedAnchor`
// (an inside view) with its rotation.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class VehicleCamera : public Component {
public:
    Ref<SceneObject> target;       // follow target ("targetSmoothFollow")
    Ref<SceneObject> fixedAnchor;  // inside-view anchor ("targetFixedPosition")
    bool useFixedAnchor = false;
    float distance = 6;     // metres behind the target
    float height = 2.5f;    // metres above it
    float smoothness = 5;   // 1/s: fraction of the gap closed per second

    void AfterUpdate() override;
    static void Describe(Fields<VehicleCamera>& f);
};

// VehicleAudio: the car's gear from its speed and a gear table, and the engine pitch from
// the revs within the gear (1 at idle .. maxPitch at the top of a gear).
class VehicleAudio : public Component {
public:
    List<float> gearTopSpeeds{6, 12, 20, 29, 38, 48};  // m/s at which each gear ends
    float minPitch = 0.8f;
    float maxPitch = 2.0f;

    int currentGear() const { return gear_; }
    float enginePitch() const { return pitch_; }
    void EveryFrame() override;
    static void Describe(Fields<VehicleAudio>& f);

private:
    int gear_ = 0;
    float pitch_ = 1;
};

// Gear index for a speed (m/s, sign ignored) by a table of gear top speeds.
int GearForSpeed(const List<float>& gearTopSpeeds, float speed);

}  // namespace korvel
