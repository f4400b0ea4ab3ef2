/*
 * Ties the driving world's component classes to the names that scene files use for them, one call
 * per class, so it belongs before the loading of a scene that uses those names.
 */
#include "world/register_world_components.h"

#include "engine/scene/component_types.h"
#include "world/activate_on_collision.h"
#include "world/custom_waypoints.h"
#include "world/fog_trigger.h"
#include "world/player_respawner.h"
#include "world/respawn_floor.h"
#include "world/subway_trigger.h"
#include "world/traffic_bot.h"
#include "world/waypoint.h"
#include "world/waypoint_route.h"
#include "world/windshield.h"

namespace korvel {

void RegisterWorldComponents() {
    // The name is a plain string that the compiler does not check against the class, so the two
    // are kept in step by hand. A new world component needs its own call here and its header
    // included above.
    ComponentTypes::Register<Waypoint>("Waypoint");
    ComponentTypes::Register<BotVisibility>("BotVisibility");
    ComponentTypes::Register<WaypointRoute>("WaypointRoute");
    ComponentTypes::Register<WaypointParent>("WaypointParent");
    ComponentTypes::Register<CustomWaypoints>("CustomWaypoints");
    ComponentTypes::Register<TrafficBot>("TrafficBot");
    ComponentTypes::Register<FogTrigger>("FogTrigger");
    ComponentTypes::Register<SubwayTrigger>("SubwayTrigger");
    ComponentTypes::Register<PlayerRespawner>("PlayerRespawner");
    ComponentTypes::Register<RespawnFloor>("RespawnFloor");
    ComponentTypes::Register<Windshield>("Windshield");
    ComponentTypes::Register<ActivateOnCollision>("ActivateOnCollision");
}

}  // namespace korvel
