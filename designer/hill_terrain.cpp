/*
 * Shapes the terrain once, on creation, by evaluating a sum of waves at every height sample and
 * handing the whole grid to the collider in one call.
 */
#include "designer/hill_terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"

namespace korvel {

float HillHeightAt(float x, float z, float baseHeight, float hillHeight, float wavelength) {
    // Wavelengths below 1 count as 1, which also keeps zero out of the division.
    const float k = 2 * kPi / std::max(wavelength, 1.0f);
    // The weights add up to 1, so waves stays within -1..1: base 0.25 with hill height 0.2 gives
    // at most 0.05..0.45.
    const float waves = 0.5f * std::sin(k * x) * std::cos(k * 0.8f * z) +
                        0.3f * std::sin(k * 1.7f * (x + z) + 1.3f) +
                        0.2f * std::cos(k * 2.9f * (x - 0.6f * z));
    return std::clamp(baseHeight + hillHeight * waves, 0.0f, 1.0f);
}

void HillTerrain::OnCreate() {
    auto* terrain = object().GetComponent<TerrainCollider>();
    if (!terrain || terrain->resolution < 2) return;
    const int n = terrain->resolution;
    // n samples span n - 1 gaps, hence the refusal of resolutions below 2.
    const float dx = terrain->size.x / static_cast<float>(n - 1);
    const float dz = terrain->size.z / static_cast<float>(n - 1);
    std::vector<std::vector<float>> rows(static_cast<std::size_t>(n),
                                         std::vector<float>(static_cast<std::size_t>(n)));
    // Rows advance along z and columns along x.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                HillHeightAt(static_cast<float>(c) * dx, static_cast<float>(r) * dz, baseHeight,
                             hillHeight, wavelength);
    terrain->SetHeights(0, 0, rows);
}

void HillTerrain::Describe(Fields<HillTerrain>& f) {
    f.Field("baseHeight", &HillTerrain::baseHeight).Field("hillHeight", &HillTerrain::hillHeight);
    f.Field("wavelength", &HillTerrain::wavelength);
}

}  // namespace korvel
