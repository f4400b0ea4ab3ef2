/*
 * Holds one shared set of render settings and copies a scene component's fields into it once, when
 * that component is created. The copy is by value, so later edits to the component's fields don't
 * reach the frame.
 */
#include "engine/render/render_settings.h"

namespace korvel {

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::Reset() {
    // Assigns over the shared object, so references taken earlier from Current() stay valid and
    // see the defaults.
    Current() = RenderSettings{};
}

void SceneRenderSettings::OnCreate() {
    RenderSettings& s = RenderSettings::Current();
    // Filled by position, so the order here must match the order of FogDesc's members.
    s.fog = {fog, fogColor, fogDensity, fogMode, fogStartDistance, fogEndDistance};
    s.ambient = ambientLight;
    // Set field by field, which leaves the sky's other fields, such as its time, as they were.
    s.sky.enabled = sky;
    s.sky.zenith = skyZenithColor;
    s.sky.horizon = skyHorizonColor;
    s.sky.clouds = cloudCover;
    s.shadows.enabled = shadows;
    s.shadows.distance = shadowDistance;
}

void SceneRenderSettings::Describe(Fields<SceneRenderSettings>& f) {
    f.Field("fog", &SceneRenderSettings::fog).Field("fogColor", &SceneRenderSettings::fogColor);
    f.Field("fogDensity", &SceneRenderSettings::fogDensity)
        .Field("fogMode", &SceneRenderSettings::fogMode);
    f.Field("fogStartDistance", &SceneRenderSettings::fogStartDistance);
    f.Field("fogEndDistance", &SceneRenderSettings::fogEndDistance);
    f.Field("ambientLight", &SceneRenderSettings::ambientLight);
    f.Field("sky", &SceneRenderSettings::sky)
        .Field("skyZenithColor", &SceneRenderSettings::skyZenithColor);
    f.Field("skyHorizonColor", &SceneRenderSettings::skyHorizonColor)
        .Field("cloudCover", &SceneRenderSettings::cloudCover);
    f.Field("shadows", &SceneRenderSettings::shadows)
        .Field("shadowDistance", &SceneRenderSettings::shadowDistance);
}

}  // namespace korvel
