#include "game/items/passengers_generator.h"

#include "game/items/pick_up_items_spawn.h"

namespace korvel {

void PassengersGenerator::BeforeFirstFrame() {
    GenerateItems();
}

void PassengersGenerator::GenerateItems() {
    for (auto& point : spawnPoints) point->UnSpawnItem();
    const int r = Random::Range(0, 100);
    // At or above the draw: 0 still places one in 100, only a negative chance never does.
    if (itemChance >= static_cast<float>(r)) {
        spawnPoints[Random::Range(0, spawnPoints.Count())]->SpawnItem();
    }
}

void PassengersGenerator::Describe(Fields<PassengersGenerator>& f) {
    f.Field("spawnPoints", &PassengersGenerator::spawnPoints)
        .Field("itemChance", &PassengersGenerator::itemChance);
    f.Operation("GenerateItems", &PassengersGenerator::GenerateItems);
}

}  // namespace korvel
