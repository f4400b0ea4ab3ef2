// The city generation's own random numbers: a SplitMix64 stream seeded from a cell's
// seedValue, so the same seed gives the same lots and buildings on every machine and run,
// whatever else drew from the engine's random numbers in between.
#pragma once

#include <cstdint>

namespace korvel {

class CityRandom {
  public:
    explicit CityRandom(std::int64_t seed) : state_(static_cast<std::uint64_t>(seed)) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    // Uniform in [lo, hi]; lo when hi is not above it.
    double Range(double lo, double hi) { return hi > lo ? lo + (hi - lo) * Unit() : lo; }
    // Uniform integer in [lo, hi]; lo when hi is not above it.
    int RangeInclusive(int lo, int hi) {
        if (hi <= lo) return lo;
        const std::uint64_t span =
            static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
        return static_cast<int>(lo + static_cast<std::int64_t>(Next() % span));
    }

  private:
    std::uint64_t state_;
};

}  // namespace korvel
