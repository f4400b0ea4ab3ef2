// Places at most one pick-up item among a set of spawn points, by chance, when the scene
// starts: every point is hidden, then one point chosen at random shows its item.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class PickUpItemsSpawn;

class PassengersGenerator : public Component {
  public:
    List<Ref<PickUpItemsSpawn>> spawnPoints;
    float itemChance = 50;  // percent; compared with a draw of 0..99, so 50 places 51 in 100

    void BeforeFirstFrame() override;

    void GenerateItems();

    static void Describe(Fields<PassengersGenerator>& f);
};

}  // namespace korvel
