// The scene's render settings: fog (colour, density, mode) and ambient light, read and written
// by components at run time (fog zones blend them) and drawn from the next frame on. A
// SceneRenderSettings component in a scene file sets them when the scene loads; they go back
// to the defaults when a scene is cleared for a load and when a render system starts.
#pragma once

#include "engine/math/color.h"
#include "engine/render/render_frame.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace korvel {

KORVEL_ENUM_NAMES(FogMode, "ExponentialSquared", "Exponential", "Linear");

struct RenderSettings {
    FogDesc fog;
    Color ambient{0.25f, 0.25f, 0.25f, 1};

    static RenderSettings& Current();
    static void Reset();
};

// Scene data for RenderSettings, applied on creation.
class SceneRenderSettings : public Component {
  public:
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogStartDistance = 0;  // metres, Linear only
    float fogEndDistance = 300;
    Color ambientLight{0.25f, 0.25f, 0.25f, 1};

    void OnCreate() override;
    static void Describe(Fields<SceneRenderSettings>& f);
};

}  // namespace korvel
