/*
 * Copies a light's settings, with its object's current position and forward direction, into a
 * LightDesc for the frame.
 */
#include "engine/render/light.h"

namespace korvel {

LightDesc Light::Desc() const {
    LightDesc d;
    d.type = type;
    // Set without looking at the component, so leaving out lights that are off falls to the
    // caller.
    d.enabled = true;
    d.position = placement().position();
    d.direction = placement().forward();
    d.color = color;
    d.intensity = intensity;
    d.range = range;
    return d;
}

void Light::Describe(Fields<Light>& f) {
    f.Field("type", &Light::type).Field("color", &Light::color);
    f.Field("intensity", &Light::intensity).Field("range", &Light::range);
}

}  // namespace korvel
