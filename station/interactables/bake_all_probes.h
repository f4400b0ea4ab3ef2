// BakeAllProbes: 2 s after the start, asks every real-time reflection probe of the scene to
// render once, then destroys its own object.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class BakeAllProbes : public Component {
  public:
    void BeforeFirstFrame() override;

  private:
    Sequence Bake();
};

}  // namespace korvel
