// The meshes of the road network: a road is a textured ribbon of its width along the curve
// through its control points, stopped short of its end nodes; each node with two or more
// roads gets a flat patch joining the stopped ends, so crossings close cleanly without
// overlapping ribbons. All meshes are in world positions and face up.
#pragma once

#include <span>

#include "engine/math/vector3.h"
#include "engine/mesh/mesh.h"

namespace korvel::RoadMesh {

// The ribbon along centre (world points, the road's height included), `width` metres wide,
// starting startTrim metres along the line and ending endTrim metres before its end.
// Texture u runs 0 (left) to 1 (right) across, v along the road in road widths, so a road
// texture tiles once per width. Corners are mitred (the mitre at most 4 half widths).
// Empty for fewer than two distinct points, a width that is not positive, a non-finite
// value, or trims that leave nothing.
Mesh Ribbon(std::span<const Vector3> centre, float width, float startTrim, float endTrim);

// How far the roads leaving node in the directions `towards` (a point along each road, such
// as its second control point) stop short of it so that ribbons `width` wide do not overlap:
// (width / 2) / tan(a / 2) for the smallest angle a between neighbouring roads, at least
// width / 2 and at most maxTrim. 0 for a dead end (fewer than two roads): it runs to the node.
float EndTrim(Vector3 node, std::span<const Vector3> towards, float width, float maxTrim);

// The patch at a node: the two corners of every road's stopped end, clockwise round the
// node, joined in a fan from the node. Empty for fewer than two roads.
Mesh Intersection(Vector3 node, std::span<const Vector3> towards, float width, float trim);

}  // namespace korvel::RoadMesh
