/*
 * Blends the current render settings' fog towards a zone's colour and density once the player's
 * car has entered. Entry sets isColorChange and takes over activeTrigger, which all zones share;
 * EveryFrame then runs the blend until the density is close enough.
 */
#include "world/fog_trigger.h"

#include "engine/render/render_component.h"
#include "engine/render/render_settings.h"
#include "world/car_tags.h"

namespace korvel {

void FogTrigger::BeforeFirstFrame() {
    // The zone's shape is for the level designer, not for the player.
    for (RenderComponent* r : object().GetComponents<RenderComponent>()) r->SetEnabled(false);
}

void FogTrigger::OnBodyEnter(Collider& other) {
    if (!HasBodyTag(other, kPlayerTag)) return;
    FogTrigger* active = activeTrigger.get();
    // All zones write to the same fog, so the earlier one is stopped, or both would pull it
    // towards their own targets.
    if (active && active != this) active->isColorChange = false;
    isColorChange = true;
    activeTrigger = this;
}

void FogTrigger::EveryFrame() {
    if (isColorChange) UpdateFog();
}

void FogTrigger::UpdateFog() {
    FogDesc& fog = RenderSettings::Current().fog;
    // A 0.02 s frame at speed 1 closes 2 % of the remaining gap; the clamp keeps a long frame from
    // overshooting.
    const float t = Clamp01(Time::frameTime() * changeTimeSpeed);
    fog.color = Color{
        fog.color.r + (fogColor.r - fog.color.r) * t, fog.color.g + (fogColor.g - fog.color.g) * t,
        fog.color.b + (fogColor.b - fog.color.b) * t, fog.color.a + (fogColor.a - fog.color.a) * t};
    fog.density += (targetDensity - fog.density) * t;
    // Within 5 % of the target ends the blend; exactly on it does not (both tests are strict).
    const float d = fog.density;
    // For a target of 0.01 the blend ends from 0.0095 when rising.
    if (d < targetDensity && d >= 0.95f * targetDensity)
        isColorChange = false;
    else if (d > targetDensity && d <= 1.05f * targetDensity)
        isColorChange = false;
}

void FogTrigger::Describe(Fields<FogTrigger>& f) {
    f.Field("fogColor", &FogTrigger::fogColor).Field("targetDensity", &FogTrigger::targetDensity);
    f.Field("changeTimeSpeed", &FogTrigger::changeTimeSpeed)
        .Field("isColorChange", &FogTrigger::isColorChange);
    f.Operation("StopUpdateFog", &FogTrigger::StopUpdateFog);
}

}  // namespace korvel
