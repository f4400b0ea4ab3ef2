#include "game/items/pick_up_item.h"

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/controller/korvel_game.h"
#include "game/hud/game_ui_controller.h"
#include "game/items/pick_up_items_spawn.h"
#include "services/audio_player.h"

namespace korvel {

void PickUpItem::BeforeFirstFrame() {
    GS = KorvelGame::Instance;
    mainCamera = Camera::main();
    renderer->sprite = variants[Random::Range(0, variants.Count())];
}

void PickUpItem::EveryFrame() {
    // Items stand still until the game has been opened and again after it is over.
    if (!GS->isStart) return;
    if (isBillBoard) {
        renderer->placement().LookAt(mainCamera->placement().position(), Vector3::Up());
        return;
    }
    const float dt = Time::frameTime();
    if (isMoved) {
        const float height = placement().localPosition().y;
        if (height <= minHeight) {
            direction = Vector3::Up();
        } else if (height >= maxHeight) {
            direction = Vector3::Down();
        }
        placement().Translate(direction * (dt * speedMove), Space::Self);
    }
    if (isRotate) placement().Rotate(Vector3::Up(), speedRotate * dt, Space::Self);
}

void PickUpItem::OnBodyStay(Collider& other) {
    if (other.object().CompareTag("Player")) PickItem();
}

void PickUpItem::PickItem() {
    // The spawn point and its item object are resolved first, and the item is hidden right
    // after it has counted: a broken reference further on (sound player, take button) is
    // then one error line instead of a pick-up counted again in every physics step.
    PickUpItemsSpawn& spawn = *ItemSpawn;
    if (!spawn.itemModel) ThrowEngineError("the item's spawn point has no item object");
    KorvelGame& game = *GS;

    if (game.countPickUpItems == 0 && !KorvelGame::Instance->Models.empty()) {
        // The first pick-up of a game rides along in the car.
        SceneObject& model = *KorvelGame::Instance->Models[NumberOfAnimals];
        SceneObject& place = *game.PlaceForAnimal;
        object().scene().Copy(model, &place, place.placement().position(),
                              place.placement().rotation());
    }
    switch (game.gameType) {
        case GameType::CollectedItem:
            game.IncraseCountPickUpItems();
            break;
        case GameType::LimitedFuel:
            game.IncraseFuelValue();
            break;
        default:
            break;
    }
    spawn.UnSpawnItem();
    AudioPlayer::Instance->PlaySound(game.pickUpItemSound);
    GameUIController::Instance->ButtonTakeSetActive(false);
}

void PickUpItem::Describe(Fields<PickUpItem>& f) {
    f.Field("NumberOfAnimals", &PickUpItem::NumberOfAnimals)
        .Field("variants", &PickUpItem::variants)
        .Field("renderer", &PickUpItem::renderer)
        .Field("ItemSpawn", &PickUpItem::ItemSpawn)
        .Field("isBillBoard", &PickUpItem::isBillBoard)
        .Field("isRotate", &PickUpItem::isRotate)
        .Field("speedRotate", &PickUpItem::speedRotate)
        .Field("isMoved", &PickUpItem::isMoved)
        .Field("speedMove", &PickUpItem::speedMove)
        .Field("minHeight", &PickUpItem::minHeight)
        .Field("maxHeight", &PickUpItem::maxHeight);
    f.Operation("PickItem", &PickUpItem::PickItem);
}

}  // namespace korvel
