/*
 * Decides once, before the first frame, whether the marker's mesh shows; changing
 * debugModeWaypoint later has no effect here.
 */
#include "world/waypoint.h"

#include "engine/render/mesh_renderer.h"
#include "world/traffic.h"

namespace korvel {

void Waypoint::BeforeFirstFrame() {
    const Traffic* traffic = Traffic::Instance.get();
    if (traffic && traffic->debugModeWaypoint) return;
    if (auto* mesh = object().GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
}

}  // namespace korvel
