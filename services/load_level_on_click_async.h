// A level button: when tapped it loads the scene `levelName` in the background, starts the
// loading overlay's label animation and asks the advertising package for an interstitial.
#pragma once

#include <string>

#include "engine/component_api.h"

namespace korvel {

class LoadLevelOnClickAsync : public Component {
  public:
    std::string levelName;

    void OnTap() override;
    static void Describe(Fields<LoadLevelOnClickAsync>& f);

  private:
    Sequence LoadNewLevel();
};

}  // namespace korvel
