// AudioListener: the ears of the scene, usually on the main camera. At the end of every frame the
// audio system puts the service's listener at the placement of the listener that came alive
// last (of those still alive); positional sounds are heard relative to it.
#pragma once

#include "engine/scene/component.h"

namespace korvel {

class AudioListener : public Component {
  public:
    void OnEnabled() override;
};

}  // namespace korvel
