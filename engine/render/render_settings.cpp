#include "engine/render/render_settings.h"

namespace korvel {

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::Reset() {
    Current() = RenderSettings{};
}

void SceneRenderSettings::OnCreate() { RenderSettings::Current() = settings; }

void SceneRenderSettings::Describe(Fields<SceneRenderSettings>& f) {
    using S = SceneRenderSettings;
    using R = RenderSettings;
    f.Field("fog", &S::settings, &R::fog, &FogDesc::enabled).Field("fogColor", &S::settings, &R::fog, &FogDesc::color);
    f.Field("fogDensity", &S::settings, &R::fog, &FogDesc::density);
    f.Field("fogMode", &S::settings, &R::fog, &FogDesc::mode);
    f.Field("fogStartDistance", &S::settings, &R::fog, &FogDesc::start);
    f.Field("fogEndDistance", &S::settings, &R::fog, &FogDesc::end);
    f.Field("ambientLight", &S::settings, &R::ambient);
}

}  // namespace korvel
