/*
 * Runs the registration function of each module in turn, so that one call makes their component
 * types known by name. RunKorvel calls it before it loads the start scene, and the benchmark city
 * calls it before it adds components.
 */
#include "app/korvel_app.h"
#include "app/sample/grid_city_demo.h"
#include "app/sample/sample_components.h"
#include "app/sample/showcase_controls.h"
#include "designer/register_designer_components.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/collider.h"
#include "engine/render/register_render_components.h"
#include "engine/widgets/widgets.h"
#include "game/city/register_game_city_components.h"
#include "game/controller/register_controller_components.h"
#include "game/hud/register_hud_components.h"
#include "game/menu/register_menu_components.h"
#include "packages/vehicle/register_vehicle_components.h"
#include "packages/walker/first_person_walker.h"
#include "packages/waypoints/register_waypoint_components.h"
#include "roadgraph/city/register_city_components.h"
#include "roadgraph/register_roadgraph_components.h"
#include "scores/register_scores_components.h"
#include "services/register_services_components.h"
#include "station/register_station_components.h"
#include "world/register_world_components.h"

namespace korvel {

// A new component type goes into its own module's function, as RegisterSampleComponents does with
// ComponentTypes::Register; a new module needs its header included above and a call added here.
void RegisterAllComponents() {
    RegisterWidgetComponents();
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterAudioComponents();
    RegisterServicesComponents();
    RegisterScoresComponents();
    RegisterVehicleComponents();
    RegisterWaypointComponents();
    RegisterRoadGraphComponents();
    RegisterHudComponents();
    RegisterControllerComponents();
    RegisterMenuComponents();
    RegisterGameCityComponents();
    RegisterSampleComponents();
    RegisterShowcaseComponents();
    RegisterGridCityDemo();
    RegisterCityComponents();
    RegisterWorldComponents();
    RegisterWalkerComponents();
    RegisterStationComponents();
    RegisterDesignerComponents();
}

}  // namespace korvel
