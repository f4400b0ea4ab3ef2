// The arithmetic of the grid city: how many grid positions fit along a side of the terrain,
// and the progress in percent that the designer shows while the grid is laid.
#pragma once

namespace korvel {

// (size - spacing) / spacing to the nearest integer, ties to even; 0 when it would be below
// zero or the spacing is not positive.
int GridCount(float size, float spacing);

// 100 x (total - remaining) / total within 0..100, to the nearest whole number with ties to
// even; 0 when total is 0.
float GridProgress(int total, int remaining);

// Progress units of a whole grid: one per node, one per connection step, ten for the end.
int GridTotalUnits(int gridX, int gridY);

}  // namespace korvel
