// The on-screen steering wheel of the 2D presentation: eases the wheel image towards a turn
// proportional to the steering angle of the driven car's first wheel, on scaled frame time.
#pragma once

#include "engine/component_api.h"
#include "engine/widgets/widgets.h"

namespace korvel {

class KorvelGame;

class Rudder : public Component {
  public:
    Ref<SpriteWidget> rudder;  // the wheel image
    float smooth = 0;          // interpolation rate, fraction per second

    void BeforeFirstFrame() override;
    void EveryFrame() override;

    static void Describe(Fields<Rudder>& f);

  private:
    Ref<KorvelGame> GS;
};

}  // namespace korvel
