// A pick-up item of the driving game (a passenger, an animal, a jerrycan): a sprite with a
// random look that faces the camera, spins or bobs while a game runs; when the player's car
// stays in its trigger volume it counts or refuels through the game controller and hides.
#pragma once

#include "engine/component_api.h"

namespace korvel {

class KorvelGame;
class PickUpItemsSpawn;
class SpriteRenderer;  // engine/render

class PickUpItem : public Component {
  public:
    int NumberOfAnimals = 0;          // index into the controller's Models for the first pick-up
    List<Ref<Sprite>> variants;       // possible looks; one is chosen at random
    Ref<SpriteRenderer> renderer;     // draws the item's sprite
    Ref<PickUpItemsSpawn> ItemSpawn;  // the spawn point that owns this item
    bool isBillBoard = false;         // true: only turns to face the main camera
    bool isRotate = false;
    float speedRotate = 0;  // degrees per second about the item's own up axis
    bool isMoved = false;
    float speedMove = 0;  // bobbing speed, units per second
    float minHeight = 0;  // local height at or below which the item turns upwards
    float maxHeight = 0;  // local height at or above which the item turns downwards

    void BeforeFirstFrame() override;
    void EveryFrame() override;
    void OnBodyStay(Collider& other) override;

    void PickItem();

    // The current bobbing direction: zero until a bound is reached, then up or down.
    Vector3 bobbingDirection() const { return direction; }

    static void Describe(Fields<PickUpItem>& f);

  private:
    Ref<KorvelGame> GS;
    Vector3 direction{0, 0, 0};
    Ref<Camera> mainCamera;
};

}  // namespace korvel
