// Which of the 32 layers collide with which: a symmetric 32 x 32 bit table, all on by default.
// The physics world consults it for contacts and triggers (not for ray casts, which take a
// layer mask of their own).
#pragma once

#include <array>
#include <cstdint>

namespace korvel {

class CollisionMatrix {
  public:
    CollisionMatrix() { rows_.fill(0xffffffffu); }

    // Layers outside 0..31 never collide; setting them changes nothing.
    constexpr bool Collides(int a, int b) const {
        return InRange(a) && InRange(b) && (rows_[a] & (1u << b)) != 0;
    }
    constexpr void Set(int a, int b, bool collide) {
        if (!InRange(a) || !InRange(b)) return;
        if (collide) {
            rows_[a] |= 1u << b;
            rows_[b] |= 1u << a;
        } else {
            rows_[a] &= ~(1u << b);
            rows_[b] &= ~(1u << a);
        }
    }
    // The layers that layer a collides with, one bit per layer.
    constexpr std::uint32_t Row(int a) const { return InRange(a) ? rows_[a] : 0u; }

  private:
    static constexpr bool InRange(int layer) { return layer >= 0 && layer < 32; }
    std::array<std::uint32_t, 32> rows_{};
};

}  // namespace korvel
