// RemoveDemoMessage: destroys its own object before the first frame (the demo's notice is for
// the editor only).
#pragma once

#include "engine/component_api.h"

namespace korvel {

class RemoveDemoMessage : public Component {
  public:
    void BeforeFirstFrame() override { CurrentScene().Destroy(object()); }
};

}  // namespace korvel
