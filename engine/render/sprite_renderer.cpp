/*
 * Works out a sprite's size in metres from its pixels and lists the component's fields.
 */
#include "engine/render/sprite_renderer.h"

namespace korvel {

Vector2 SpriteRenderer::size() const {
    const Sprite* s = sprite.get();
    // Written as a negation so NaN is refused along with zero and negatives. A 200 x 100 pixel
    // sprite at 100 pixels per unit gives 2 x 1.
    if (!s || !(pixelsPerUnit > 0)) return {};
    return {s->size.x / pixelsPerUnit, s->size.y / pixelsPerUnit};
}

void SpriteRenderer::Describe(Fields<SpriteRenderer>& f) {
    f.Field("sprite", &SpriteRenderer::sprite).Field("color", &SpriteRenderer::color);
    f.Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Range(0.01, 100000)
        .Field("billboard", &SpriteRenderer::billboard);
    f.Field<int>("sortingOrder", &SpriteRenderer::sortingOrder);
}

}  // namespace korvel
