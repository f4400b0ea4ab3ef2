// StationHallBuilder: builds the underground station hall under its own object when it is
// created: a tiled island platform with yellow edges between two track pits (ballast,
// sleepers, rails) that run into dark tunnels, tiled walls with a coloured band, a ceiling with
// beams and light tubes, columns, benches, steps up to a ticket hall behind the gate line with
// railings, a staff room behind the service door's wall, machine cabinets, signs and posters.
// Solid boxes go where the player must not walk through. The interactive parts (gates, doors,
// machines, zones) are scene objects of their own; this lays out what they stand in.
#pragma once

#include <cstdint>

#include "engine/component_api.h"

namespace korvel {

class StationHallBuilder : public Component {
  public:
    // The layout, metres, in the object's axes (x across the tracks, z along them).
    static constexpr float kPlatformLeft = -7, kPlatformRight = 0;  // platform edges (x)
    static constexpr float kHallLeft = -10.6f, kHallRight = 3.6f;   // walls beyond the pits
    static constexpr float kHallBack = -24, kHallFront = 30;        // end walls (z)
    static constexpr float kPitDepth = 1.2f;
    static constexpr float kCeiling = 4.4f;
    static constexpr float kGateLine = 18;                     // z of the gates
    static constexpr float kStepsFrom = 20, kStepsTo = 21.5f;  // z of the steps up
    static constexpr float kHallFloor = 0.54f;                 // the ticket hall's floor (y)
    static constexpr float kServiceDoorX = -6.5f;              // the service door's hinge

    float tunnelLength = 140;  // metres of tunnel beyond each end wall
    // The frame it was built in, for the dump (a reloaded scene builds again).
    std::int64_t builtAtFrame = -1;

    void OnCreate() override;
    static void Describe(Fields<StationHallBuilder>& f);
};

}  // namespace korvel
