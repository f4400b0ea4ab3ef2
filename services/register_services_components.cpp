/*
 * Registers the component types under string names that match their class names. The strings stand
 * apart from the C++ names, so renaming a class leaves the name known to scene files as it was.
 */
#include "services/register_services_components.h"

#include "engine/scene/component_types.h"
#include "services/audio_player.h"
#include "services/load_level_on_click_async.h"
#include "services/loading_screen.h"
#include "services/open_url.h"
#include "services/particle_no_time_scale.h"

namespace korvel {

void RegisterServicesComponents() {
    ComponentTypes::Register<AudioPlayer>("AudioPlayer");
    ComponentTypes::Register<LoadingScreen>("LoadingScreen");
    ComponentTypes::Register<LoadLevelOnClickAsync>("LoadLevelOnClickAsync");
    ComponentTypes::Register<OpenUrl>("OpenUrl");
    ComponentTypes::Register<ParticleNoTimeScale>("ParticleNoTimeScale");
}

}  // namespace korvel
