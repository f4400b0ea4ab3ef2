// A spawn point of one pick-up item: shows and hides the item object it owns, and shows it
// again once timeToRespawn seconds of game time have passed since it was hidden (unless the
// point is manual, when only SpawnItem brings it back).
#pragma once

#include "engine/component_api.h"

namespace korvel {

class PickUpItemsSpawn : public Component {
  public:
    Ref<SceneObject> itemModel;  // the item object this point shows and hides
    bool manualSpawner = false;  // true: the item comes back only through SpawnItem
    float timeToRespawn = 30;    // seconds of scaled time from hiding to showing again
    bool isSpawn = false;        // true while the item is shown

    void EveryFrame() override;

    void SpawnItem();
    void UnSpawnItem();

    // Seconds left until the item is shown again.
    float respawnSecondsLeft() const { return respawnTimer; }

    static void Describe(Fields<PickUpItemsSpawn>& f);

  private:
    float respawnTimer = 0;
};

}  // namespace korvel
