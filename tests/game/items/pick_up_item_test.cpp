#include "game/items/pick_up_item.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/component_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/controller/korvel_game.h"
#include "game/hud/game_ui_controller.h"
#include "game/hud/register_hud_components.h"
#include "game/items/pick_up_items_spawn.h"
#include "services/audio_player.h"

using namespace korvel;

namespace {

constexpr float kDt = 0.25f;  // exact in binary: heights and angles come out exact

// A driving scene reduced to what an item touches: the controller (its own frames off), the
// display's take button, the sound player, the player's car with its seat for the model, a
// traffic car, the main camera and one item on a manual spawn point.
class Item : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterHudComponents();
        Resources::Clear();
        Scene& s = engine.scene();
        game = &s.CreateObject("Game").AddComponent<KorvelGame>();
        game->SetEnabled(false);  // these tests drive the controller's fields by hand
        Time::SetTimeScale(1);
        game->isStart = true;
        game->gameType = GameType::CollectedItem;
        pickSound =
            &Resources::Add("Clips/pickup", typeid(AudioClip), std::make_unique<AudioClip>());
        game->pickUpItemSound = static_cast<AudioClip*>(pickSound);

        ui = &s.CreateObject("HUD").AddComponent<GameUIController>();
        take = &s.CreateObject("Take");
        ui->buttonTake = take;
        s.CreateObject("Sound").AddComponent<AudioPlayer>();

        car = &s.CreateObject("Car");
        car->SetTag("Player");
        carCollider = &car->AddComponent<BoxCollider>();
        seat = &s.CreateObject("Seat", car);
        seat->placement().SetLocalPosition({0, 1, 0});
        game->PlaceForAnimal = seat;
        bot = &s.CreateObject("Bot");
        bot->SetTag("AICars");
        botCollider = &bot->AddComponent<BoxCollider>();
        animal = &s.CreateObject("Animal");
        animal->SetActive(false);
        game->Models.push_back(animal);

        auto& cam = s.CreateObject("Camera");
        cam.SetTag(Camera::kMainCameraTag);
        cam.AddComponent<Camera>();
        cam.placement().SetPosition({0, 0, -10});

        point = &s.CreateObject("Point").AddComponent<PickUpItemsSpawn>();
        point->manualSpawner = true;
        itemObject = &s.CreateObject("Item", &point->object());
        item = &itemObject->AddComponent<PickUpItem>();
        picture = &s.CreateObject("Picture", itemObject).AddComponent<SpriteRenderer>();
        item->renderer = picture;
        item->ItemSpawn = point;
        point->itemModel = itemObject;
        for (const char* name : {"Looks/a", "Looks/b", "Looks/c"})
            item->variants.push_back(static_cast<Sprite*>(
                &Resources::Add(name, typeid(Sprite), std::make_unique<Sprite>())));
        point->SpawnItem();
        engine.Frame(0);  // the item finds the controller and the camera before its first frame
    }
    void TearDown() override { Resources::Clear(); }

    int Copies() const {
        int n = 0;
        for (SceneObject* c : seat->children()) n += c->name() == "Animal" ? 1 : 0;
        return n;
    }

    Engine engine;
    KorvelGame* game = nullptr;
    Asset* pickSound = nullptr;
    GameUIController* ui = nullptr;
    SceneObject* take = nullptr;
    SceneObject* car = nullptr;
    SceneObject* seat = nullptr;
    SceneObject* bot = nullptr;
    SceneObject* animal = nullptr;
    BoxCollider* carCollider = nullptr;
    BoxCollider* botCollider = nullptr;
    PickUpItemsSpawn* point = nullptr;
    SceneObject* itemObject = nullptr;
    PickUpItem* item = nullptr;
    SpriteRenderer* picture = nullptr;
};

TEST_F(Item, ALookIsChosenAtRandomBeforeTheFirstFrame) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        Random::Seed(seed);
        const int expected = Random::Range(0, 3);
        auto& other = engine.scene().CreateObject("Other").AddComponent<PickUpItem>();
        other.variants = item->variants;
        other.renderer = &other.object().AddComponent<SpriteRenderer>();
        Random::Seed(seed);
        other.BeforeFirstFrame();
        EXPECT_EQ(other.renderer->sprite.get(), item->variants[expected].get()) << "seed " << seed;
    }
}

TEST_F(Item, WithoutLooksTheFirstFrameReportsAnError) {
    auto& bare = engine.scene().CreateObject("Bare").AddComponent<PickUpItem>();
    bare.renderer = &bare.object().AddComponent<SpriteRenderer>();
    LogCapture log;
    engine.Frame(kDt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bare: PickUpItem.BeforeFirstFrame: "));
}

TEST_F(Item, BobsBetweenItsHeightsAndSpinsOnlyWhileAGameRuns) {
    item->isMoved = true;
    item->speedMove = 1;
    item->minHeight = 0;
    item->maxHeight = 1;
    item->isRotate = true;
    item->speedRotate = 20;

    game->isStart = false;  // before Open and after GameOver
    for (int i = 0; i < 4; ++i) engine.Frame(kDt);
    EXPECT_EQ(itemObject->placement().localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(itemObject->placement().localRotation(), Quaternion::Identity());

    game->isStart = true;
    // Up a quarter per frame from the bottom, turning at the top, down again.
    const float heights[] = {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f};
    for (float h : heights) {
        engine.Frame(kDt);
        EXPECT_FLOAT_EQ(itemObject->placement().localPosition().y, h);
    }
    // Nine frames of 5 degrees about its own up axis.
    EXPECT_NEAR(itemObject->placement().localEulerAngles().y, 45, 1e-3);
    EXPECT_NEAR(itemObject->placement().localEulerAngles().x, 0, 1e-3);
}

TEST_F(Item, BobbingMovesInTheItemsOwnAxes) {
    item->isMoved = true;
    item->speedMove = 1;
    item->maxHeight = 1;
    itemObject->placement().SetLocalEulerAngles({0, 0, 90});  // own up is world -x
    engine.Frame(kDt);
    EXPECT_TRUE(ApproxEqual(itemObject->placement().localPosition(), {-0.25f, 0, 0}, 1e-5f));
}

TEST_F(Item, BetweenItsHeightsAnItemDoesNotBobUntilABoundIsReached) {
    item->isMoved = true;
    item->speedMove = 1;
    item->minHeight = 0;
    item->maxHeight = 1;
    itemObject->placement().SetLocalPosition({0, 0.5f, 0});
    for (int i = 0; i < 8; ++i) engine.Frame(kDt);
    EXPECT_EQ(item->bobbingDirection(), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(itemObject->placement().localPosition().y, 0.5f);
    itemObject->placement().SetLocalPosition({0, 1.2f, 0});  // something moved it past the top
    engine.Frame(kDt);
    EXPECT_EQ(item->bobbingDirection(), Vector3(0, -1, 0));
    EXPECT_FLOAT_EQ(itemObject->placement().localPosition().y, 0.95f);
}

TEST_F(Item, ABillboardOnlyFacesTheMainCamera) {
    item->isBillBoard = true;
    item->isMoved = true;
    item->speedMove = 1;
    item->maxHeight = 1;
    item->isRotate = true;
    item->speedRotate = 90;
    point->object().placement().SetPosition({4, 0, 0});
    engine.Frame(kDt);
    EXPECT_EQ(itemObject->placement().localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(itemObject->placement().localRotation(), Quaternion::Identity());
    const Vector3 towardsCamera = (Vector3(0, 0, -10) - Vector3(4, 0, 0)).Normalized();
    EXPECT_TRUE(ApproxEqual(picture->placement().forward(), towardsCamera, 1e-5f));

    game->isStart = false;  // and stands still outside a game
    point->object().placement().SetPosition({-4, 0, 0});
    engine.Frame(kDt);
    EXPECT_TRUE(ApproxEqual(picture->placement().forward(), towardsCamera, 1e-5f));
}

TEST_F(Item, OnlyThePlayersCarPicksItUp) {
    item->OnBodyStay(*botCollider);
    EXPECT_EQ(game->countPickUpItems, 0);
    EXPECT_TRUE(point->isSpawn);

    LogCapture log;
    item->OnBodyStay(*carCollider);
    EXPECT_EQ(game->countPickUpItems, 1);
    EXPECT_FALSE(point->isSpawn);
    EXPECT_FALSE(itemObject->activeSelf());
    EXPECT_FALSE(take->activeSelf());
    // The controller's pick-up sound went to the sound player (whose library here is empty).
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can't find audioclip with name : pickup"));
}

TEST_F(Item, TheFirstPickUpOfACollectedItemGameSeatsTheModelInTheCar) {
    car->placement().SetPosition({10, 0, 5});
    item->PickItem();
    ASSERT_EQ(Copies(), 1);
    SceneObject* copy = seat->children().back();
    EXPECT_TRUE(ApproxEqual(copy->placement().position(), {10, 1, 5}, 1e-5f));
    point->SpawnItem();
    item->PickItem();
    EXPECT_EQ(game->countPickUpItems, 2);
    EXPECT_EQ(Copies(), 1);
}

TEST_F(Item, InLimitedFuelEveryJerrycanRefuelsAndSeatsAnotherModel) {
    game->gameType = GameType::LimitedFuel;
    game->fuelValue = 0.25f;
    game->jerrycanValue = 0.5f;
    for (int i = 0; i < 2; ++i) {
        point->SpawnItem();
        item->PickItem();
    }
    EXPECT_FLOAT_EQ(game->fuelValue, 1.25f);  // cut back to 1 by the controller's next frame
    EXPECT_EQ(game->countPickUpItems, 0);
    EXPECT_EQ(Copies(), 2);
}

TEST_F(Item, OtherModesOnlyHideTheItem) {
    game->Models.clear();  // and without models nothing is seated
    for (GameType t : {GameType::None, GameType::Checkpoints}) {
        game->gameType = t;
        game->fuelValue = 0.5f;
        point->SpawnItem();
        item->PickItem();
        EXPECT_EQ(game->countPickUpItems, 0);
        EXPECT_FLOAT_EQ(game->fuelValue, 0.5f);
        EXPECT_FALSE(point->isSpawn);
    }
    EXPECT_EQ(Copies(), 0);
}

TEST_F(Item, AModelIndexOutOfRangeIsAnErrorAndNothingIsCounted) {
    item->NumberOfAnimals = 3;
    EXPECT_THROW(item->PickItem(), EngineError);
    EXPECT_EQ(game->countPickUpItems, 0);
    EXPECT_TRUE(point->isSpawn);
}

TEST_F(Item, AMissingSoundPlayerDoesNotLeaveTheItemToBeCountedAgain) {
    engine.scene().DestroyAtOnce(*engine.scene().FindByName("Sound"));
    EXPECT_THROW(item->OnBodyStay(*carCollider), EngineError);
    EXPECT_EQ(game->countPickUpItems, 1);
    EXPECT_FALSE(point->isSpawn);
    EXPECT_FALSE(itemObject->activeSelf());
}

TEST_F(Item, APickedItemOnAnAutomaticPointComesBackAfterItsRespawnTime) {
    point->manualSpawner = false;
    point->timeToRespawn = 1;
    item->PickItem();
    int frames = 0;
    while (!point->isSpawn && frames < 100) {
        engine.Frame(kDt);
        ++frames;
    }
    EXPECT_EQ(frames, 5);  // four frames to run the second out, shown in the fifth
    EXPECT_TRUE(itemObject->activeSelf());
}

TEST_F(Item, TheTakeButtonShowsForALiveItemAndPicksIt) {
    take->SetActive(false);
    game->SetPickItem(item);
    EXPECT_TRUE(take->activeSelf());
    game->SetPickItem(nullptr);
    EXPECT_FALSE(take->activeSelf());

    game->SetPickItem(item);
    ComponentTypes::Register<KorvelGame>("KorvelGame");
    EXPECT_TRUE(ComponentTypes::Invoke(*game, "PickItem"));  // as the take button's tap does
    EXPECT_EQ(game->countPickUpItems, 1);
    EXPECT_FALSE(take->activeSelf());
    EXPECT_FALSE(point->isSpawn);
    EXPECT_EQ(game->offeredItem().get(), item);  // not cleared

    engine.scene().DestroyAtOnce(*itemObject);
    game->SetPickItem(game->offeredItem());
    EXPECT_FALSE(take->activeSelf());
    EXPECT_THROW(game->PickItem(), EngineError);  // nothing to pick: an error, not a crash
}

// The same pick-up through the physics system: a kinematic car driving through the item's
// trigger volume picks it once; a traffic car never does.
TEST_F(Item, DrivingThroughTheTriggerVolumePicksTheItemOnce) {
    InstallPhysics(engine);
    auto& volume = itemObject->AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {2, 2, 2};
    for (SceneObject* driver : {bot, car}) {
        auto& body = driver->AddComponent<RigidBody>();
        body.isKinematic = true;
        body.useGravity = false;
        driver->placement().SetPosition({0, 0, -6});
    }
    // Each drives along z through the item at the origin, the traffic car first.
    auto drive = [&](SceneObject& driver) {
        for (int i = 0; i < 60; ++i) {
            driver.placement().Translate({0, 0, 0.2f}, Space::World);
            engine.Frame(1.0f / 50);
        }
    };
    drive(*bot);
    EXPECT_EQ(game->countPickUpItems, 0);
    EXPECT_TRUE(point->isSpawn);
    // A car of two colliders is in the volume twice in the same step; it still counts once.
    car->AddComponent<BoxCollider>().center = {0, 0.5f, 0};
    drive(*car);
    EXPECT_EQ(game->countPickUpItems, 1);
    EXPECT_FALSE(point->isSpawn);
}

}  // namespace
