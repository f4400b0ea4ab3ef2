#include "engine/render/render_settings.h"

namespace korvel {

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::Reset() {
    Current() = RenderSettings{};
}

void SceneRenderSettings::OnCreate() {
    RenderSettings& s = RenderSettings::Current();
    const float skyTime = s.sky.time;
    s = settings;
    s.sky.time = skyTime;
}

void SceneRenderSettings::Describe(Fields<SceneRenderSettings>& f) {
    using S = SceneRenderSettings;
    using R = RenderSettings;
    f.Field("fog", &S::settings, &R::fog, &FogDesc::enabled)
        .Field("fogColor", &S::settings, &R::fog, &FogDesc::color);
    f.Field("fogDensity", &S::settings, &R::fog, &FogDesc::density);
    f.Field("fogMode", &S::settings, &R::fog, &FogDesc::mode);
    f.Field("fogStartDistance", &S::settings, &R::fog, &FogDesc::start);
    f.Field("fogEndDistance", &S::settings, &R::fog, &FogDesc::end);
    f.Field("ambientLight", &S::settings, &R::ambient);
    f.Field("sky", &S::settings, &R::sky, &SkyDesc::enabled);
    f.Field("skyZenithColor", &S::settings, &R::sky, &SkyDesc::zenith);
    f.Field("skyHorizonColor", &S::settings, &R::sky, &SkyDesc::horizon);
    f.Field("cloudCover", &S::settings, &R::sky, &SkyDesc::clouds);
    f.Field("shadows", &S::settings, &R::shadows, &ShadowDesc::enabled);
    f.Field("shadowDistance", &S::settings, &R::shadows, &ShadowDesc::distance);
}

}  // namespace korvel
