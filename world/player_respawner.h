// A respawn zone at the edge of the drivable world: when the player's car enters it, the car
// is moved respDistanceFromBorder metres along the zone's forward direction (which points
// into the world) and reset by the vehicle package (levelled, lifted a little, stopped).
// It works on the game controller's driven car; in a scene without one, on the car that
// entered.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class Collider;
class KorvelGame;

class PlayerRespawner : public Component {
  public:
    float respDistanceFromBorder = 50;

    void BeforeFirstFrame() override;
    void OnBodyEnter(Collider& other) override;
    static void Describe(Fields<PlayerRespawner>& f);

  private:
    Ref<KorvelGame> GS;
};

}  // namespace korvel
