// Light: a directional light (travelling along its object's forward) or a point light (at
// its object's position, fading out at `range`). On while enabled on an active object.
#pragma once

#include "engine/math/color.h"
#include "engine/render/render_frame.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace korvel {

KORVEL_ENUM_NAMES(LightType, "Directional", "Point");

class Light : public Component {
  public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;  // metres, point lights

    LightDesc Desc() const;
    static void Describe(Fields<Light>& f);
};

}  // namespace korvel
