// The scene-wide floor under the playable ground: a car that falls below it (off the edge of
// the world, or through the ground) is put back instead of falling for ever. Bots go back in
// their lane on their route; any other car goes back to the last spot where it stood on the
// ground, facing the way it faced there. One per driving scene.
#pragma once

#include <vector>

#include "engine/component_api.h"

namespace korvel {

class VehicleController;

class RespawnFloor : public Component {
  public:
    // The floor's height: depthBelowGround under the lowest solid ground of the scene
    // (terrains, static boxes and meshes), worked out before the first frame unless
    // autoHeight is off, in which case floorHeight is taken as set.
    bool autoHeight = true;
    float depthBelowGround = 20;    // m
    float floorHeight = -100;       // m, world
    float safeSpotInterval = 0.5f;  // s between two checks of where each car stands
    int catches = 0;                // cars put back so far

    void BeforeFirstFrame() override;
    void EveryFrame() override;
    static void Describe(Fields<RespawnFloor>& f);

  private:
    struct Watched {
        Ref<VehicleController> car;
        Vector3 spot;     // last place the car stood upright on the ground
        Vector3 heading;  // its forward there
    };
    void RefreshCars();
    void RememberSafeSpots();
    void Catch(Watched& w);

    std::vector<Watched> cars_;
    float sinceScan_ = 0;
    float sinceSafeSpots_ = 0;
};

// The lowest point of the scene's solid, static ground; none when there is no ground.
std::optional<float> LowestGround(const Scene& scene);

}  // namespace korvel
