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

// Scene data for RenderSettings, applied on creation (the sky's clock runs on). Its fields are
// those of the settings under scene-file names: fog, fogColor, fogDensity, fogMode,
// fogStartDistance (metres, Linear only), fogEndDistance, ambientLight; sky (a dome behind the
// cameras that clear to a colour), skyZenithColor, skyHorizonColor (with fog on, the fog's
// colour is used), cloudCover (0 clear .. 1 overcast); shadows (the first directional light
// casts them, quality High), shadowDistance (metres in front of the camera).
class SceneRenderSettings : public Component {
  public:
    RenderSettings settings;

    void OnCreate() override;
    static void Describe(Fields<SceneRenderSettings>& f);
};

}  // namespace korvel
