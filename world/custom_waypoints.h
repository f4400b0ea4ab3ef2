// The authoring tool that flattens groups of waypoints into one numbered set: each group
// (WaypointParent) is taken first-to-last, or last-to-first when inverse, and every waypoint
// is copied under the tool's object as "1", "2", "3"... in that order, the sources being
// deactivated. A WaypointCircuit on the tool's object then runs through the copies.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class WaypointParent : public Component {
  public:
    List<Ref<SceneObject>> waypoints;  // in route order
    bool inverse = false;              // take the group last-to-first
    static void Describe(Fields<WaypointParent>& f);
};

class CustomWaypoints : public Component {
  public:
    List<Ref<SceneObject>> listWaypointParents;  // groups in route order (each a WaypointParent)
    List<Ref<SceneObject>> listWaypoints;        // the copies of the last collection

    // Shows the sources, destroys the earlier copies at once and copies every waypoint of
    // every group in order, naming the copies "1", "2", ... across groups.
    void CollectWaypoints();
    // Activates every waypoint of every group.
    void ShowWaypoints();
    // Destroys the copies at once, in list order, and empties the list.
    void ClearWaypoints();

    static void Describe(Fields<CustomWaypoints>& f);
};

}  // namespace korvel
