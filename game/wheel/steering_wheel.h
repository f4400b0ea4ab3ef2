// The on-screen steering wheel of the "Wheel" control set: a pointer (the mouse or a finger,
// while other fingers hold the pedals) that goes down on the wheel turns it by dragging round
// its centre, up to `maxAngle` either way, and holds the steering axis at the wheel's share of
// full lock; let go, it springs back to centre.
#pragma once

#include <string>

#include "engine/component_api.h"

namespace korvel {

class SteeringWheel : public Component {
  public:
    std::string axis = "Horizontal";
    float maxAngle = 135;     // degrees of wheel turn for full lock
    float returnSpeed = 540;  // degrees per second back to centre once let go (frame time)
    float angle = 0;          // read only: degrees, positive clockwise (a right turn)
    bool dragging = false;    // read only: a pointer holds the wheel

    void EveryFrame() override;
    void OnDisabled() override;

    static void Describe(Fields<SteeringWheel>& f);

  private:
    bool byMouse_ = false;  // the pointer holding the wheel: the mouse, or the finger byTouch_
    long long byTouch_ = 0;
    float grabAngle_ = 0;   // the pointer's angle about the centre last frame, degrees
    float shownAngle_ = 0;  // the angle the image is turned by
};

}  // namespace korvel
