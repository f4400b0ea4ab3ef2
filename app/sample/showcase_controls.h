// The showcase scene's controls: two immediate-mode buttons, one playing a sound on top of the
// engine loop, one starting the shuttle's animation; the counts show in the dump.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class AudioSource;
class Animator;
class AudioClip;

class ShowcaseControls : public Component {
  public:
    Ref<AudioSource> speaker;  // plays `chime` once per click of "Play sound"
    Ref<AudioClip> chime;
    Ref<Animator> shuttle;  // gets `trigger` per click of "Run shuttle"
    std::string trigger = "go";
    int soundClicks = 0;
    int runClicks = 0;
    void GuiPass() override;
    static void Describe(Fields<ShowcaseControls>& f);
};

void RegisterShowcaseComponents();

}  // namespace korvel
