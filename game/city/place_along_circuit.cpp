/*
 * Waits until the holder object has children, then chooses one circuit and sets the targets along
 * it in a single pass. The circuit comes either by name or from Closest, and both the start and
 * the spacing are distances measured along it. A failed choice is logged once and not tried again.
 */
#include "game/city/place_along_circuit.h"

#include <limits>

#include "game/city/circuit_distance.h"
#include "packages/waypoints/waypoint_circuit.h"

namespace korvel {

namespace {

// The circuit passing closest to `at` among those long enough; null when none is.
WaypointCircuit* Closest(const SceneObject& holder, Vector3 at, float minLength) {
    WaypointCircuit* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (SceneObject* child : holder.children()) {
        auto* c = child->GetComponent<WaypointCircuit>();
        if (!c || c->Length() < minLength) continue;
        const float d = HorizontalDistanceTo(*c, at);
        // Strictly less, so the earlier child wins a tie.
        if (d < bestDistance) bestDistance = d, best = c;
    }
    return best;
}

}  // namespace

void PlaceAlongCircuit::EveryFrame() {
    if (placed) return;
    SceneObject* holder = object().scene().FindByName(circuitsName);
    if (!holder || holder->children().empty()) return;  // the city is still being raised
    // Set before the search, so a failure warns once instead of every frame.
    placed = true;
    const Vector3 at = near ? near->placement().position() : Vector3{};
    WaypointCircuit* route = nullptr;
    if (!circuit.empty()) {
        // A named circuit is taken without regard to minLength, which counts only in Closest.
        for (SceneObject* child : holder->children())
            if (child->name() == circuit) route = child->GetComponent<WaypointCircuit>();
    } else {
        route = Closest(*holder, at, minLength);
    }
    if (!route || route->Length() <= 0) {
        Log::Warning("PlaceAlongCircuit: no circuit to place " + std::to_string(targets.Count()) +
                     " objects on");
        return;
    }
    const float start = route->NearestDistance(at) + startDistance;
    // Without spacing, 4 targets on a 1200 m circuit stand 300 m apart; the floor of 1 avoids a
    // division by zero for an empty list.
    const float step = spacing > 0 ? spacing : route->Length() / std::max(1, targets.Count());
    for (int i = 0; i < targets.Count(); ++i) {
        SceneObject* target = targets[i].get();
        if (!target) continue;
        // Based on the slot number, so an empty slot leaves a gap.
        const float d = start + step * static_cast<float>(i);
        target->placement().SetPosition(route->GetRoutePosition(d) + Vector3{0, lift, 0});
        const Vector3 forward = route->GetRouteDirection(d);
        target->placement().SetRotation(Quaternion::LookRotation(forward, Vector3::Up()));
    }
}

void PlaceAlongCircuit::Describe(Fields<PlaceAlongCircuit>& f) {
    f.Field("circuitsName", &PlaceAlongCircuit::circuitsName)
        .Field("circuit", &PlaceAlongCircuit::circuit);
    f.Field("near", &PlaceAlongCircuit::near).Field("minLength", &PlaceAlongCircuit::minLength);
    f.Field("targets", &PlaceAlongCircuit::targets)
        .Field("startDistance", &PlaceAlongCircuit::startDistance);
    f.Field("spacing", &PlaceAlongCircuit::spacing).Field("lift", &PlaceAlongCircuit::lift);
    f.Field("placed", &PlaceAlongCircuit::placed);
}

}  // namespace korvel
