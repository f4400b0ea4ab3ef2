// The scene's render settings: fog (colour, density, mode), ambient light, the sky and the
// sun's shadows (drawn when the graphics quality allows, graphics_quality.h), read and written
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
    SkyDesc sky;
    ShadowDesc shadows;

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
    bool sky = false;  // a sky dome behind the cameras that clear to a colour
    Color skyZenithColor{0.22f, 0.42f, 0.78f, 1};
    Color skyHorizonColor{0.72f, 0.8f, 0.9f, 1};  // with fog on, the fog's colour is used
    float cloudCover = 0.45f;                     // 0 clear .. 1 overcast
    bool shadows = false;       // the first directional light casts shadows (quality High)
    float shadowDistance = 90;  // metres in front of the camera

    void OnCreate() override;
    static void Describe(Fields<SceneRenderSettings>& f);
};

}  // namespace korvel
