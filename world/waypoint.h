// The marker of one waypoint of a route, and the empty marker component of the bots. A
// waypoint's position is what its circuit uses; its mesh is drawn only while the scene's
// traffic switch has waypoint debugging on.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class Waypoint : public Component {
  public:
    // Switches off the object's mesh renderer unless debugModeWaypoint is on (or there is no
    // traffic switch); the object stays active.
    void BeforeFirstFrame() override;
    static void Describe(Fields<Waypoint>&) {}
};

// Marks a car as a bot; it has no fields and no behaviour.
class BotVisibility : public Component {
  public:
    static void Describe(Fields<BotVisibility>&) {}
};

}  // namespace korvel
