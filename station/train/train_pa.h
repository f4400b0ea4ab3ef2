// Train_PA: a small public-address zone. A body entering it hears the announcement at its
// position while the ambient sound is turned down, and rides with the zone's object until it
// leaves.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/component_api.h"

namespace korvel {

class AudioSource;

class Train_PA : public Component {
  public:
    Ref<AudioClip> announcement;
    Ref<AudioSource> ambient;

    void OnBodyEnter(Collider& other) override;
    void OnBodyLeave(Collider& other) override;
    static void Describe(Fields<Train_PA>& f);
};

}  // namespace korvel
