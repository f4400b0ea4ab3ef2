// The engine's random numbers: one seedable generator shared by every component, so a
// headless run with --seed is reproducible.
#pragma once

#include <cstdint>
#include <random>

#include "engine/math/vector3.h"

namespace korvel::Random {

void Seed(std::uint64_t seed);
// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// Float in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
// Float in [0, 1].
float Value();
// A point inside the unit sphere (uniform by volume).
Vector3 InsideUnitSphere();
std::mt19937_64& Generator();

}  // namespace korvel::Random
