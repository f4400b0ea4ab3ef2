/*
 * Registers the display, item and steering components in a single call. The list spans the hud,
 * items and wheel folders, so a new component added to this group needs both an include above and
 * a Register line below.
 */
#include "game/hud/register_hud_components.h"

#include "engine/scene/component_types.h"
#include "game/hud/chosen_controls.h"
#include "game/hud/controls_chooser.h"
#include "game/hud/driving_keys.h"
#include "game/hud/game_settings.h"
#include "game/hud/game_ui_controller.h"
#include "game/hud/lever.h"
#include "game/items/passengers_generator.h"
#include "game/items/pick_up_item.h"
#include "game/items/pick_up_items_spawn.h"
#include "game/wheel/rudder.h"
#include "game/wheel/steering_wheel.h"
#include "game/wheel/switch_camera.h"

namespace korvel {

void RegisterHudComponents() {
    // Each string equals its class name, but scenes depend on the string: renaming a class should
    // leave it alone.
    ComponentTypes::Register<GameUIController>("GameUIController");
    ComponentTypes::Register<ControlsChooser>("ControlsChooser");
    ComponentTypes::Register<ChosenControls>("ChosenControls");
    ComponentTypes::Register<GameSettings>("GameSettings");
    ComponentTypes::Register<DrivingKeys>("DrivingKeys");
    // Lever has no behaviour, yet scenes that place it still need its type registered.
    ComponentTypes::Register<Lever>("Lever");
    ComponentTypes::Register<PickUpItem>("PickUpItem");
    ComponentTypes::Register<PickUpItemsSpawn>("PickUpItemsSpawn");
    ComponentTypes::Register<PassengersGenerator>("PassengersGenerator");
    ComponentTypes::Register<Rudder>("Rudder");
    ComponentTypes::Register<SteeringWheel>("SteeringWheel");
    ComponentTypes::Register<SwitchCamera>("SwitchCamera");
}

}  // namespace korvel
