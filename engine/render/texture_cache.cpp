/*
 * Reads sprite images into textures and keeps them in a map keyed by sprite handle. Material
 * lookups go through the sprite resource, so a material and a widget with the same sprite share
 * one texture. Clear and DropDeadSprites retire a texture while it still exists and only then
 * erase its entry.
 */
#include "engine/render/texture_cache.h"

#include "engine/core/log.h"
#include "engine/render/retired_resources.h"
#include "engine/resources/resources.h"

namespace korvel {

namespace {
// Index in the high half, generation in the low: index 2 with generation 5 gives 0x200000005.
std::uint64_t Key(Handle h) {
    return (std::uint64_t{h.index} << 32) | h.generation;
}
}  // namespace

void TextureCache::Clear() {
    for (auto& [key, e] : entries_)
        if (e.texture) RetireTexture(e.texture.get());
    entries_.clear();
}

const Texture* TextureCache::ForSprite(Sprite* sprite) {
    if (!sprite) return nullptr;
    // The entry goes in before the read, so a failed read stays as a null texture and is neither
    // tried nor logged again.
    auto [it, added] = entries_.try_emplace(Key(sprite->handle()));
    Entry& e = it->second;
    if (added) {
        e.sprite = sprite->handle();
        Image image = ReadImage(sprite->file.string());
        if (image.IsValid()) {
            e.texture = std::make_unique<Texture>();
            e.texture->name = sprite->name();
            e.texture->image = std::move(image);
            e.texture->MarkTransparency();
            e.texture->MarkChanged();
            if (sprite->size.x <= 0 || sprite->size.y <= 0)
                sprite->size = {static_cast<float>(e.texture->image.width),
                                static_cast<float>(e.texture->image.height)};
        } else {
            Log::Warning("Sprite \"" + sprite->name() +
                         "\" has no readable image; drawn untextured");
        }
    }
    return e.texture.get();
}

const Texture* TextureCache::ForMaterial(const Material& material) {
    if (material.texture.empty()) return nullptr;
    return ForSprite(Resources::Load<Sprite>(material.texture));
}

void TextureCache::DropDeadSprites() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!Registered::Resolve(it->second.sprite)) {
            if (it->second.texture) RetireTexture(it->second.texture.get());
            // erase hands back the next entry; the erased iterator must not be advanced.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace korvel
