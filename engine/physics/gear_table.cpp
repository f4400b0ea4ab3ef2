/*
 * Scans the rising top speeds for the gear, then places the speed within that gear's band.
 */
#include "engine/physics/gear_table.h"

#include <cmath>

#include "engine/math/scalar.h"

namespace korvel {

int GearFromSpeed(const GearTable& table, float speed) {
    const int n = static_cast<int>(table.topSpeeds.size());
    if (n == 0) return 0;
    // NaN counts as standing still; it fails every comparison and would otherwise land in the last
    // gear.
    const float s = std::isnan(speed) ? 0.0f : std::fabs(speed);
    for (int g = 0; g < n; ++g)
        if (s < table.topSpeeds[static_cast<std::size_t>(g)]) return g;
    return n - 1;
}

float EngineRevs(const GearTable& table, float speed) {
    if (table.topSpeeds.empty()) return 0;
    const float s = std::isnan(speed) ? 0.0f : std::fabs(speed);
    const int g = GearFromSpeed(table, s);
    const float lo = g == 0 ? 0.0f : table.topSpeeds[static_cast<std::size_t>(g - 1)];
    const float hi = table.topSpeeds[static_cast<std::size_t>(g)];
    // With the default table, 18 m/s is gear 2, band 14 to 22, so 0.5.
    return InverseLerp(lo, hi, s);
}

float EnginePitch(float revs, float minPitch, float maxPitch) {
    return Lerp(minPitch, maxPitch, std::isnan(revs) ? 0.0f : revs);
}

}  // namespace korvel
