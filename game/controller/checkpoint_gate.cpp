/*
 * Measures the car only while this gate is next, and leaves what follows a pass to the game
 * controller.
 */
#include "game/controller/checkpoint_gate.h"

#include "game/controller/korvel_game.h"

namespace korvel {

void CheckpointGate::EveryFrame() {
    KorvelGame* game = KorvelGame::Instance.get();
    // Open chooses the car before setting isStart, so DrivenObject has one here.
    if (!game || !game->isStart || game->nextCheckpoint.get() != &object()) return;
    Vector3 car = game->DrivenObject().placement().position();
    if (Distance(car, placement().position()) <= radius) game->NextCheckpoint(&object());
}

void CheckpointGate::Describe(Fields<CheckpointGate>& f) {
    f.Field("radius", &CheckpointGate::radius);
}

}  // namespace korvel
