#include "engine/core/random.h"

namespace korvel::Random {

std::mt19937_64& Generator() {
    static std::mt19937_64 g(20261222u);
    return g;
}

void Seed(std::uint64_t seed) {
    Generator().seed(seed);
}

int Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // 64-bit arithmetic: hi - lo may not fit in an int.
    std::uniform_int_distribution<long long> d(lo, static_cast<long long>(hi) - 1);
    return static_cast<int>(d(Generator()));
}

float Range(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    // 24 random bits spread over the closed interval, both ends reachable.
    std::uint64_t bits = Generator()() >> 40;
    float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    float v = lo + (hi - lo) * t;
    return v > hi ? hi : v;
}

float Value() {
    return Range(0.0f, 1.0f);
}

Vector3 InsideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace korvel::Random
