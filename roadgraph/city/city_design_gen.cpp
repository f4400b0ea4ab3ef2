/*
 * Builds a whole city design as plain data from a seed, without touching a scene. The raw
 * parameters are clamped first and the rest works from that copy. Corners are laid row by row,
 * roads and cells then refer to them by name, and the terrain is sized to reach past the grid on
 * all sides. Corner nudges and cell seeds share one random stream, so an added or reordered draw
 * changes what is drawn after it.
 */
#include "roadgraph/city/city_design_gen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "roadgraph/city/city_random.h"

namespace korvel {

namespace {

// Lot and building sizes per district: segment sizes (metres of frontage), storeys, snap.
struct District {
    int buildingType;
    float minSegment, maxSegment, snap;
    int minDegree, maxDegree;
};
constexpr District kDowntown{0, 16, 28, 4, 4, 10};
constexpr District kIndustrial{1, 30, 48, 6, 1, 2};
constexpr District kResidential{2, 14, 22, 2, 1, 3};

// Metres the roads stand above the plateau, so the road surface never fights the ground.
constexpr float kGroundBelowRoads = 0.3f;

}  // namespace

CityGenParameters Sanitized(CityGenParameters p) {
    auto sane = [](float v, float lo, float hi, float fallback) {
        return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
    };
    p.blocksAcross = std::clamp(p.blocksAcross, 1, 40);
    p.blockSize = sane(p.blockSize, 40, 400, 110);
    p.jitter = sane(p.jitter, 0, 0.15f, 0.06f);
    p.roadWidth = sane(p.roadWidth, 6, 40, 14);
    // The road width has to be clamped before this, as it is the lower bound here: a 14 m road
    // with a 10 m avenue gives a 14 m avenue.
    p.avenueWidth = sane(p.avenueWidth, p.roadWidth, 40, p.roadWidth);
    // Line numbers are divided by this, so it must not reach zero.
    p.avenueEvery = std::clamp(p.avenueEvery, 1, 100);
    p.downtown = sane(p.downtown, 0, 2, 0.3f);
    p.industrial = sane(p.industrial, 0, 1, 0.2f);
    p.hillHeight = sane(p.hillHeight, 0, 500, 70);
    p.border = sane(p.border, 0, 4000, 400);
    p.terrainResolution = std::clamp(p.terrainResolution, 2, kMaxDesignTerrainResolution);
    return p;
}

CityDesign GenerateCityDesign(const CityGenParameters& raw) {
    const CityGenParameters p = Sanitized(raw);
    CityRandom random(p.seed);
    const int n = p.blocksAcross;
    const int side = n + 1;  // corners per side
    CityDesign d;
    d.name = "City " + std::to_string(p.seed);

    // The number is also the corner's index in d.nodes: 8 blocks make 9 corners a side, so row 2,
    // column 3 is V21.
    auto name = [&](int row, int column) { return "V" + std::to_string(row * side + column); };
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            const bool edge = r == 0 || c == 0 || r == n || c == n;
            // The outer corners stay on the grid so the city's border runs straight, and the
            // avenues run straight from one end of the city to the other.
            const float jx = edge || c % p.avenueEvery == 0
                                 ? 0
                                 : static_cast<float>(random.Range(-p.jitter, p.jitter));
            // The column governs the x nudge and the row the z nudge, so an inner corner on one
            // avenue can slide along it but not off it.
            const float jz = edge || r % p.avenueEvery == 0
                                 ? 0
                                 : static_cast<float>(random.Range(-p.jitter, p.jitter));
            d.nodes.push_back({name(r, c), {(c + jx) * p.blockSize, 0, (r + jz) * p.blockSize}});
        }
    auto width = [&](int line) { return line % p.avenueEvery == 0 ? p.avenueWidth : p.roadWidth; };
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            // Each corner joins only the next column and the next row, so no road comes twice: 8
            // blocks across give 144.
            if (c + 1 < side) d.roads.push_back({name(r, c), name(r, c + 1), width(r), {}});
            if (r + 1 < side) d.roads.push_back({name(r, c), name(r + 1, c), width(c), {}});
        }

    // A share above zero keeps at least one column; 0.2 of 8 is 1.6, rounded to 2.
    const int industrialColumns =
        p.industrial > 0 ? std::max(1, static_cast<int>(std::lround(p.industrial * n))) : 0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const float cx = (c + 0.5f) - n * 0.5f, cz = (r + 0.5f) - n * 0.5f;
            // Distance from the centre in half-widths of the city: with 8 blocks, row 3, column 3
            // gives 0.71 / 4 = 0.18, and column 2 beside it gives 0.40.
            const float reach = std::sqrt(cx * cx + cz * cz) / (n * 0.5f);
            const District& district = c >= n - industrialColumns ? kIndustrial
                                       : reach <= p.downtown      ? kDowntown
                                                                  : kResidential;
            DesignCell cell;
            // Ring order round the block, so neighbours in the list are joined by a road.
            cell.nodes = {name(r, c), name(r, c + 1), name(r + 1, c + 1), name(r + 1, c)};
            CellParameters& q = cell.parameters;
            q.buildingType = district.buildingType;
            q.seedValue = static_cast<int>(random.Next() & 0x7fffffff);
            // The widest road round the block decides how far the buildings keep back.
            q.roadWidth = std::max({width(r), width(r + 1), width(c), width(c + 1)});
            // Lots are never narrower than the road: residential beside a 40 m avenue gets 40 for
            // both sizes instead of 14 and 22.
            q.minSegmentSize = std::max(district.minSegment, q.roadWidth);
            q.maxSegmentSize = std::max(district.maxSegment, q.minSegmentSize);
            q.snapSize = district.snap;
            q.minDegree = district.minDegree;
            q.maxDegree = district.maxDegree;
            d.cells.push_back(std::move(cell));
        }
    d.cellDefaults = d.cells.empty() ? CellParameters{} : d.cells.back().parameters;

    const float extent = n * p.blockSize;
    const float margin = p.avenueWidth + 10;
    DesignTerrain& t = d.terrain;
    t.present = true;
    // With the defaults the margin is 30, so the terrain starts at -430 and is 880 + 2 * 430 =
    // 1740 m wide.
    t.origin = {-p.border - margin, -kGroundBelowRoads, -p.border - margin};
    t.size = {extent + 2 * (p.border + margin), std::max(p.hillHeight, 1.0f),
              extent + 2 * (p.border + margin)};
    t.resolution = p.terrainResolution;
    t.seed = p.seed;
    t.hillHeight = p.hillHeight;
    t.plateau[0] = -margin;
    t.plateau[1] = -margin;
    t.plateau[2] = extent + margin;
    t.plateau[3] = extent + margin;
    t.plateauHeight = -kGroundBelowRoads;
    return d;
}

}  // namespace korvel
