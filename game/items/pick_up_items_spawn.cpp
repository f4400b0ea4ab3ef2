/*
 * Runs a respawn countdown for one item: UnSpawnItem hides the item and restarts the timer, and
 * EveryFrame runs it down until SpawnItem shows the item again.
 */
#include "game/items/pick_up_items_spawn.h"

namespace korvel {

void PickUpItemsSpawn::EveryFrame() {
    // A manual point never respawns by itself; it waits for a call to SpawnItem.
    if (manualSpawner || isSpawn) return;
    // Scaled time: the timer stands still while the game is frozen.
    if (respawnTimer > 0) {
        // The frame that brings the timer to zero or below does not spawn yet; the next one does.
        respawnTimer -= Time::frameTime();
    } else {
        SpawnItem();
    }
}

void PickUpItemsSpawn::SpawnItem() {
    isSpawn = true;
    itemModel->SetActive(true);
}

void PickUpItemsSpawn::UnSpawnItem() {
    isSpawn = false;
    respawnTimer = timeToRespawn;
    itemModel->SetActive(false);
}

void PickUpItemsSpawn::Describe(Fields<PickUpItemsSpawn>& f) {
    f.Field("itemModel", &PickUpItemsSpawn::itemModel)
        .Field("manualSpawner", &PickUpItemsSpawn::manualSpawner)
        .Field("timeToRespawn", &PickUpItemsSpawn::timeToRespawn)
        .Field("isSpawn", &PickUpItemsSpawn::isSpawn);
    f.Operation("SpawnItem", &PickUpItemsSpawn::SpawnItem)
        .Operation("UnSpawnItem", &PickUpItemsSpawn::UnSpawnItem);
}

}  // namespace korvel
