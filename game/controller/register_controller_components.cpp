/*
 * Binds the controller-side component classes to their type names in one call.
 */
#include "game/controller/register_controller_components.h"

#include "engine/scene/component_types.h"
#include "game/controller/checkpoint_gate.h"
#include "game/controller/korvel_game.h"
#include "game/controller/korvel_select.h"
#include "scores/best_score.h"
#include "world/traffic.h"

namespace korvel {

void RegisterControllerComponents() {
    // Scene files refer to these strings, so changing one breaks the scenes that still use the old
    // name.
    ComponentTypes::Register<KorvelGame>("KorvelGame");
    ComponentTypes::Register<KorvelSelect>("KorvelSelect");
    ComponentTypes::Register<CheckpointGate>("CheckpointGate");
    ComponentTypes::Register<BestScore>("BestScore");
    ComponentTypes::Register<Traffic>("Traffic");
}

}  // namespace korvel
