// A set of the 32 scene layers, one bit per layer index, used by ray casts and cameras.
#pragma once

#include <cstdint>

namespace korvel {

struct LayerMask {
    std::uint32_t bits = 0;

    static constexpr LayerMask Everything() { return {0xffffffffu}; }
    static constexpr LayerMask Nothing() { return {0u}; }
    static constexpr LayerMask Of(int layer) {
        return {layer >= 0 && layer < 32 ? (1u << layer) : 0u};
    }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (bits & (1u << layer)) != 0;
    }
    constexpr LayerMask operator|(LayerMask o) const { return {bits | o.bits}; }
    constexpr LayerMask operator&(LayerMask o) const { return {bits & o.bits}; }
    constexpr LayerMask operator~() const { return {~bits}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace korvel
