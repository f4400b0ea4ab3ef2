// The camera button of the in-game screen: switches between the outside and the inside view
// through the game controller and shows the sprite of the view now active.
#pragma once

#include "engine/component_api.h"
#include "engine/widgets/widgets.h"

namespace korvel {

class SwitchCamera : public Component {
  public:
    Ref<Sprite> outside;  // shown while the outside view is active
    Ref<Sprite> inside;   // shown while the inside view is active

    void BeforeFirstFrame() override;
    void OnTap() override;

    static void Describe(Fields<SwitchCamera>& f);

  private:
    Ref<SpriteWidget> buttonSprite;
};

}  // namespace korvel
