// The id of a body in the physics world: a slot index and the generation of that slot, so an
// id kept after its body was destroyed is recognised as stale instead of reaching a new body.
// Collider and rigid-body components hold one each; the null id (generation 0) names nothing.
#pragma once

#include <cstdint>

namespace korvel {

struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: the null id

    constexpr bool IsNull() const { return generation == 0; }
    constexpr explicit operator bool() const { return generation != 0; }
    constexpr bool operator==(const BodyId&) const = default;
};

}  // namespace korvel
