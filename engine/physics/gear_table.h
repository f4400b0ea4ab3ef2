// Gears from speed, for the vehicle audio and the HUD: a table of the speed at which each
// gear runs out of revs; the gear is the first whose top speed is above the car's speed,
// and the revs tell how far through that gear's band the car is (for engine pitch).
#pragma once

#include <vector>

namespace korvel {

struct GearTable {
    // m/s at the top of each gear, rising; the default suits a 160 km/h city car.
    std::vector<float> topSpeeds{7, 14, 22, 32, 45};
};

// 0-based gear for a speed in m/s (its sign is ignored); the last gear beyond the table,
// 0 for an empty table.
int GearFromSpeed(const GearTable& table, float speed);
// 0 at the bottom of the current gear's band, 1 at its top (limited to [0, 1]).
float EngineRevs(const GearTable& table, float speed);
// Engine sound pitch from revs: minPitch at 0, maxPitch at 1.
float EnginePitch(float revs, float minPitch = 0.8f, float maxPitch = 2.0f);

}  // namespace korvel
