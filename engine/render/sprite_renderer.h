// SpriteRenderer: draws a sprite as a flat picture in the world, in its object's xy plane,
// `pixelsPerUnit` sprite pixels to the metre, visible from both sides. A billboard turns to
// face the main camera when drawn (the object's own rotation is left alone).
#pragma once

#include "engine/math/color.h"
#include "engine/render/render_component.h"
#include "engine/resources/basic_assets.h"
#include "engine/scene/fields.h"

namespace korvel {

class SpriteRenderer : public RenderComponent {
  public:
    Ref<Sprite> sprite;
    Color color = Color::White();
    float pixelsPerUnit = 100;
    bool billboard = false;

    // Width and height in metres before the object's scale (zero without a sprite).
    Vector2 size() const;
    static void Describe(Fields<SpriteRenderer>& f);
};

}  // namespace korvel
