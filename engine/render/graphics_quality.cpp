/*
 * Holds the current quality in one static value, loaded from the settings store on first use, and
 * turns a quality into rendering limits.
 */
#include "engine/render/graphics_quality.h"

#include "engine/settings/settings_store.h"

namespace korvel::Graphics {

namespace {

GraphicsQuality FromStore() {
    // Anything but a known value reads as the default.
    const int stored = SettingsStore::GetInt(kQualityKey, static_cast<int>(GraphicsQuality::High));
    return stored == static_cast<int>(GraphicsQuality::Low) ? GraphicsQuality::Low
                                                            : GraphicsQuality::High;
}

GraphicsQuality& Held() {
    static GraphicsQuality quality = FromStore();
    return quality;
}

}  // namespace

GraphicsQuality Quality() {
    return Held();
}

void SetQuality(GraphicsQuality quality) {
    // The held value changes first, so later Quality() calls see it without reading the store.
    Held() = quality;
    SettingsStore::SetInt(kQualityKey, static_cast<int>(quality));
}

void ReloadQuality() {
    Held() = FromStore();
}

bool ShadowsAllowed(GraphicsQuality quality) {
    return quality == GraphicsQuality::High;
}

int MaxPointLights(GraphicsQuality quality) {
    // The 8 matches kMaxPointLights, the size of the mesh shader's point light arrays, and must
    // not outgrow it.
    return quality == GraphicsQuality::High ? 8 : 2;
}

}  // namespace korvel::Graphics
