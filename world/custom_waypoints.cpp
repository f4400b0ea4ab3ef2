/*
 * Rebuilds a numbered set of waypoint copies from groups of source waypoints. Showing and
 * collecting share one walk over the groups, so both skip the same empty entries and keep the same
 * order. listWaypoints records the copies, which is how the next collection finds and destroys
 * them.
 */
#include "world/custom_waypoints.h"

#include <string>

#include "packages/waypoints/waypoint_circuit.h"

namespace korvel {

namespace {

// Calls f on each present waypoint object of the groups, in route order.
template <typename F>
void ForEachWaypoint(const List<Ref<SceneObject>>& groups, F&& f) {
    for (const Ref<SceneObject>& groupObject : groups) {
        // A group object without its component is a scene fault; it adds nothing.
        const auto* group = groupObject ? groupObject->GetComponent<WaypointParent>() : nullptr;
        if (!group) continue;
        const int n = group->waypoints.Count();
        for (int i = 0; i < n; ++i) {
            // With three waypoints an inverse group reads indices 2, 1, 0.
            const Ref<SceneObject>& w = group->waypoints[group->inverse ? n - 1 - i : i];
            if (w) f(*w);
        }
    }
}

}  // namespace

void CustomWaypoints::ShowWaypoints() {
    ForEachWaypoint(listWaypointParents, [](SceneObject& w) { w.SetActive(true); });
}

void CustomWaypoints::ClearWaypoints() {
    Scene& scene = object().scene();
    for (const Ref<SceneObject>& copy : listWaypoints)
        if (SceneObject* o = copy.get()) scene.DestroyAtOnce(*o);
    listWaypoints.clear();
}

void CustomWaypoints::CollectWaypoints() {
    // Sources that an earlier run switched off are active again before they are copied.
    ShowWaypoints();
    ClearWaypoints();
    int counter = 0;
    Scene& scene = object().scene();
    ForEachWaypoint(listWaypointParents, [&](SceneObject& source) {
        SceneObject& copy =
            scene.Copy(source, nullptr, source.placement().position(), Quaternion::Identity());
        // Raised only for a waypoint that is present, so an empty entry leaves no gap: present,
        // empty, present gives "1" and "2".
        copy.SetName(std::to_string(++counter));
        copy.SetParent(&object(), true);
        listWaypoints.push_back(&copy);
        source.SetActive(false);
    });
    // Comes last, when the whole new set already hangs under this object; without a circuit here
    // the copies are simply kept.
    if (auto* circuit = object().GetComponent<WaypointCircuit>()) circuit->Refresh();
}

void WaypointParent::Describe(Fields<WaypointParent>& f) {
    f.Field("waypoints", &WaypointParent::waypoints).Field("inverse", &WaypointParent::inverse);
}

void CustomWaypoints::Describe(Fields<CustomWaypoints>& f) {
    using C = CustomWaypoints;
    f.Field("listWaypointParents", &C::listWaypointParents)
        .Field("listWaypoints", &C::listWaypoints);
    f.Operation("CollectWaypoints", &C::CollectWaypoints)
        .Operation("ShowWaypoints", &C::ShowWaypoints)
        .Operation("ClearWaypoints", &C::ClearWaypoints);
}

}  // namespace korvel
