// HillTerrain: fills the TerrainCollider on its object with rolling hills when it is created,
// so the designer scene has ground worth laying roads over without a huge height list in the
// scene file. The hills are a fixed sum of waves, the same on every run.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class HillTerrain : public Component {
  public:
    float baseHeight = 0.25f;  // normalised height of the plain
    float hillHeight = 0.2f;   // normalised height of the tallest wave
    float wavelength = 420;    // metres between hill tops

    void OnCreate() override;
    static void Describe(Fields<HillTerrain>& f);
};

// The normalised height of the hills at a point (metres from the terrain's corner).
float HillHeightAt(float x, float z, float baseHeight, float hillHeight, float wavelength);

}  // namespace korvel
