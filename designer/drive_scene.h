// The driving scene of a designed city: one of the game's own driving scenes (collect, fuel,
// checkpoints: their selection screen, HUD, cars, rules and end screen as they stand), set in
// the design in place of the shipped city. The city is raised from `designFile` with traffic
// circuits round every block in both directions; the cars start at `start` facing `heading`;
// the mode's items or checkpoint gates are all placed along the circuit passing the start that
// is at least `placeMinLength` metres long; the ground is the designer's terrain as it stands;
// respawn zones line the terrain's four edges, and "Menu" goes to `menuScene`. Objects set at
// fixed places in the shipped city (its kerb props, fog banks and avenue end) are left out.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math/vector3.h"

namespace korvel {

struct DriveTerrain {
    Vector3 origin;  // world position of the first sample
    Vector3 size;
    int resolution = 0;
    std::vector<float> heights;  // normalised, row by row
    std::string material;
};

struct DriveSetup {
    std::string designFile;  // absolute path of the design
    Vector3 start;
    float heading = 0;  // degrees about y, 0 facing +z
    float placeMinLength = 0;
    DriveTerrain terrain;
    std::string menuScene = "designer";
};

// Edge respawn zones: how far inside each edge they stand and how far they move a car in.
inline constexpr float kRespawnInset = 15;
inline constexpr float kRespawnDistance = 40;

// `modeScene` is the parsed scene file of the game mode; the reason in `error` when it is not
// one of the game's driving scenes (no "City", "Cars" or "World" object).
nlohmann::json DrivingSceneForDesign(nlohmann::json modeScene, const DriveSetup& setup,
                                     std::string& error);

}  // namespace korvel
