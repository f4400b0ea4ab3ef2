#include "services/register_services_components.h"

#include "engine/scene/component_types.h"
#include "services/audio_player.h"

namespace korvel {

void RegisterServicesComponents() { ComponentTypes::Register<AudioPlayer>("AudioPlayer"); }

}  // namespace korvel
