// Registers the road graph's component types (TesmoGraph, TesmoRoad) for scene files.
#pragma once

namespace korvel {

void RegisterRoadGraphComponents();

}  // namespace korvel
