/*
 * Ties each menu component class to its name for the scene-file loader; a scene must use exactly
 * these names.
 */
#include "game/menu/register_menu_components.h"

#include "engine/scene/component_types.h"
#include "game/menu/main_menu.h"
#include "game/menu/pause_menu.h"
#include "game/menu/start_screen.h"

namespace korvel {

void RegisterMenuComponents() {
    ComponentTypes::Register<StartScreen>("StartScreen");
    ComponentTypes::Register<MainMenu>("MainMenu");
    ComponentTypes::Register<PauseMenu>("PauseMenu");
}

}  // namespace korvel
