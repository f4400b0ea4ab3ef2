// The graphics quality the player chose, kept in the settings store under "GraphicsQuality":
// Low draws no shadows and at most two point lights per camera; High draws the sun's shadows
// and up to eight point lights. Read when the render system starts; Set applies it at once.
#pragma once

#include "engine/scene/enum_names.h"

namespace korvel {

enum class GraphicsQuality { Low = 0, High = 1 };
KORVEL_ENUM_NAMES(GraphicsQuality, "Low", "High");

namespace Graphics {

inline constexpr const char* kQualityKey = "GraphicsQuality";

// The quality in use (read from the settings store on first use; High when none is stored).
GraphicsQuality Quality();
// Uses and stores `quality`.
void SetQuality(GraphicsQuality quality);
// Reads the store again (a render system starting, a test changing the store's folder).
void ReloadQuality();

// What a quality allows.
bool ShadowsAllowed(GraphicsQuality quality);
int MaxPointLights(GraphicsQuality quality);

}  // namespace Graphics
}  // namespace korvel
