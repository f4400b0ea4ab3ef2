/*
 * Builds ground heights from two ingredients, the distance of a point from the plateau rectangle
 * and hashed value noise. CityTerrainHeights walks a grid over the terrain and asks
 * CityGroundHeight for each sample, which in turn blends two calls of Noise. No state is kept
 * between calls, so a height depends on the design and the position alone.
 */
#include "roadgraph/city/city_terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace korvel {

namespace {

// Hashes one lattice corner to a value in [0, 1). The casts through uint32 give negative
// coordinates a defined bit pattern, and the 24 bits kept at the end fit a float exactly.
float Lattice(int seed, int x, int z) {
    std::uint64_t h =
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) * 0xBF58476D1CE4E5B9ull;
    h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(z)) * 0x94D049BB133111EBull;
    h ^= h >> 31;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0x1000000);
}

// The slope is zero at t = 0 and t = 1, so neighbouring noise cells and the plateau's rim join
// without a crease.
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

// Value noise in 0..1 with cells `scale` metres wide.
float Noise(int seed, float x, float z, float scale) {
    const float fx = x / scale, fz = z / scale;
    // Floor, not truncation: fx = -0.25 belongs to cell -1 with fraction 0.75, so the noise does
    // not mirror at zero.
    const float x0 = std::floor(fx), z0 = std::floor(fz);
    const int ix = static_cast<int>(x0), iz = static_cast<int>(z0);
    const float tx = Smooth(fx - x0), tz = Smooth(fz - z0);
    const float a = Lattice(seed, ix, iz), b = Lattice(seed, ix + 1, iz);
    const float c = Lattice(seed, ix, iz + 1), d = Lattice(seed, ix + 1, iz + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz;
}

}  // namespace

float CityGroundHeight(const DesignTerrain& t, float x, float z) {
    // Zero while the point is within the plateau's span on this axis; plateau holds min x, min z,
    // max x, max z.
    const float dx = std::max({t.plateau[0] - x, 0.0f, x - t.plateau[2]});
    const float dz = std::max({t.plateau[1] - z, 0.0f, z - t.plateau[3]});
    const float outside = std::sqrt(dx * dx + dz * dz);
    if (outside <= 0) return t.plateauHeight;
    // Metres between samples on the longer side: 1000 m with 101 samples gives 10, so a
    // smoothBorder of 5 blends over 50 m.
    const float spacing =
        t.resolution > 1 ? std::max(t.size.x, t.size.z) / static_cast<float>(t.resolution - 1) : 1;
    const float blend = std::max(t.smoothBorder * spacing, 1.0f);
    const float rise = Smooth(std::min(outside / blend, 1.0f));
    // Hills grow with the distance from the city and vary with two octaves of noise.
    const float far = std::min(outside / (blend + t.hillScale), 1.0f);
    const float noise = 0.6f * Noise(t.seed, x, z, t.hillScale) +
                        0.4f * Noise(t.seed + 1, x, z, t.hillScale * 0.4f);
    // The rise starts at zero, so the ground leaves the plateau without a step.
    return t.plateauHeight + t.hillHeight * rise * (0.25f + 0.75f * far) * (0.3f + 0.7f * noise);
}

std::vector<float> CityTerrainHeights(const DesignTerrain& t) {
    // At least two samples a side, or the divisions by n - 1 below would be by zero.
    const int n = std::max(t.resolution, 2);
    // A height map with any other sample count is passed over and the hill rule is used.
    if (t.mapHeights.size() == static_cast<std::size_t>(n) * static_cast<std::size_t>(n))
        return t.mapHeights;
    std::vector<float> heights(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column) {
            const float x =
                t.origin.x + t.size.x * static_cast<float>(column) / static_cast<float>(n - 1);
            const float z =
                t.origin.z + t.size.z * static_cast<float>(row) / static_cast<float>(n - 1);
            // Ground outside the terrain's height range is cut off flat by the clamp below.
            const float h = (CityGroundHeight(t, x, z) - t.origin.y) / t.size.y;
            heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(n) +
                    static_cast<std::size_t>(column)] = std::clamp(h, 0.0f, 1.0f);
        }
    return heights;
}

}  // namespace korvel
