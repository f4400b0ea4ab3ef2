// DesignCamera: the overhead camera controller of the designer scene. W, A, S, D pan over the
// ground in the camera's heading, Q and E turn the heading, the mouse wheel raises and lowers
// the camera between minHeight and maxHeight; the pitch stays as the scene set it.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class DesignCamera : public Component {
  public:
    float panSpeed = 150;   // metres per second at the reference height
    float turnSpeed = 60;   // degrees per second
    float heightStep = 20;  // metres per wheel step
    float minHeight = 40;   // metres above the camera's start-up ground (y = 0)
    float maxHeight = 900;
    float referenceHeight = 300;  // panning speeds up with height above this

    void EveryFrame() override;
    static void Describe(Fields<DesignCamera>& f);
};

}  // namespace korvel
