// WaypointCircuit: an ordered, closed route through waypoint positions (the last waypoint
// leads back to the first). Distances along the route wrap round, so any distance, negative
// ones included, names a point on it. The waypoints are `waypoints` in order, or, when that
// list is empty, the children of the circuit's object in their order. Their world positions are
// read before the circuit's first frame and again by Refresh (absent waypoints are left out);
// a waypoint object that is inactive still counts.
//
// Used by WaypointFollower, and by the traffic routes that hand a circuit to their bots.
#pragma once

#include <vector>

#include "engine/component_api.h"

namespace korvel {

class WaypointCircuit : public Component {
  public:
    List<Ref<SceneObject>> waypoints;

    // Re-reads the waypoints' positions.
    void Refresh();

    // The route's points (world positions) and its length in metres; a route of fewer than two
    // points has length 0.
    const std::vector<Vector3>& points() const;
    float Length() const;
    // Distance along the route at which point i lies (i taken round the circuit).
    float DistanceAt(int point) const;
    // The point and the unit direction of travel at a distance along the route. Without points
    // the position is the circuit object's and the direction its forward; with one point, that
    // point and the forward.
    Vector3 GetRoutePosition(float distance) const;
    Vector3 GetRouteDirection(float distance) const;
    // Turn of the route at point i in degrees, 0 (straight on) .. 180 (back the way it came).
    float TurnAngleAt(int point) const;
    // The distance along the route of the route's point nearest to `position` (measured on
    // the horizontal plane). With `window` > 0 only sides whose nearest point lies within
    // `window` metres of `around` (either way round) count; when there is none the whole route
    // is searched.
    float NearestDistance(Vector3 position, float around = 0, float window = 0) const;

    void BeforeFirstFrame() override;
    static void Describe(Fields<WaypointCircuit>& f);

  private:
    void Read() const;
    void EnsureRead() const;
    int SegmentAt(float wrapped) const;
    float Wrap(float distance) const;

    // Read lazily: a follower may ask before the circuit's first frame.
    mutable bool read_ = false;
    mutable std::vector<Vector3> points_;
    mutable std::vector<float> starts_;  // distance at each point; starts_[n] = length
};

}  // namespace korvel
