// Where terrain fitting flattens the height map under one road point: the square block of
// samples, clipped to the map so that no sample outside it is read or written.
#pragma once

#include <optional>

#include "engine/math/vector3.h"

namespace korvel {

struct TerrainPad {
    int column = 0;  // lowest column and row of the clipped block
    int row = 0;
    int width = 0;  // samples, at least 1
    int height = 0;
};

// The block of `area` x `area` samples whose lowest column and row are the point's sample
// minus area / 2 (truncated), on a map of resolution samples per side spanning `size` from
// `corner`. Nothing when the block lies wholly outside the map or area is not positive.
std::optional<TerrainPad> PadUnder(Vector3 point, Vector3 corner, Vector3 size, int xResolution,
                                   int zResolution, int area);

}  // namespace korvel
