// A whole driving scene built in code for the controller's tests: the game controller with
// three cars (and a dummy), their interior views and cameras, the selection screens, the
// heads-up display, the best-score record, the traffic switch and the sound player on the
// headless audio backend. The cars hold the speed a test gives them; a private settings folder
// keeps the record and the reward balance of each test apart.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/component_api.h"
#include "engine/settings/settings_store.h"
#include "engine/widgets/widgets.h"
#include "game/controller/korvel_game.h"
#include "game/controller/korvel_select.h"
#include "game/hud/game_ui_controller.h"
#include "packages/rewards/rewards.h"
#include "packages/vehicle/vehicle_camera.h"
#include "packages/vehicle/vehicle_controller.h"
#include "scores/best_score.h"
#include "services/audio_player.h"
#include "tests/engine/settings/temp_folder.h"
#include "world/traffic.h"

namespace korvel::test_support {

// A car that holds the speed it is given (m/s, negative reversing) instead of driving.
class HeldCar : public VehicleController {
  public:
    // The value stays in the inherited speed_ until the next Hold. ResetCar also brings it to
    // zero, so a test that wants to drive on after a reset has to call Hold again.
    void Hold(float metresPerSecond) { speed_ = metresPerSecond; }
    // The empty override keeps the driving simulation from changing the held speed, so the
    // distance covered in a frame is simply speed times frame time, for example 4 m/s × 0.25 s = 1
    // m.
    void PhysicsStep() override {}
};

// The caller owns the sprite. Widgets and the controller get only its raw pointer, and the
// countdown tests tell the images apart by this name.
inline std::unique_ptr<Sprite> MakeSprite(const std::string& name) {
    auto s = std::make_unique<Sprite>();
    s->SetName(name);
    return s;
}

// Ten seconds of silence, so a one-shot is still playing when a countdown has ended.
inline std::unique_ptr<AudioClip> MakeClip(const std::string& name) {
    // The name is set twice on purpose: Played() compares the one inside the samples, while SetUp
    // uses the clip's own name as the key in the player's library.
    auto samples = std::make_shared<ClipSamples>();
    samples->name = name;
    samples->sampleRate = 100;
    // 1000 samples at 100 per second make the ten seconds. The longest countdown run is 18 frames
    // of 0.25 s, 4.5 s in all, so its first tick is still playing when the last row is read.
    samples->samples.assign(1000, 0);
    auto clip = std::make_unique<AudioClip>(samples);
    clip->SetName(name);
    return clip;
}

// SetUp creates every object and component through the engine and fills the controller's public
// fields with raw pointers. The fixture keeps the same pointers in its own members, so a test can
// change a field before the first frame and afterwards read the result straight from the object
// concerned.
class GameScene : public ::testing::Test {
  protected:
    // Also the first card index that is out of range, which the error test uses. Expected values
    // in the tests are written out for three cars, so a change here means going through those
    // tables.
    static constexpr int kCars = 3;

    void SetUp() override {
        // The folder comes first, before any component exists, so that nothing created below can
        // read a record or a balance from another place.
        SettingsStore::SetFolder(data.path());
        audio = &InstallAudioSystem(engine, AudioOutput::Headless);
        Scene& s = engine.scene();
        s.Suspend();  // fields first, then the creation callbacks, as a scene file does
        BuildController(s);
        BuildScreens(s);
        BuildServices(s);
        // After this call the creation callbacks have run: time is frozen and KorvelGame::Instance
        // points at game, before a test has played a single frame.
        s.ResumeCallbacks();
        // The library of the sound player: the countdown's clips by name.
        for (AudioClip* c : {tick.get(), go.get(), pickUp.get()}) player->sounds[c->name()] = c;
    }
    // Runs before the members are destroyed, so the static store has let go of the folder by the
    // time TempFolder goes away.
    void TearDown() override { SettingsStore::SetFolder({}); }

    // Without a parent the object is a root of the scene. While SetUp has the scene suspended, the
    // active flag is set before the creation callbacks run, so an object built inactive is already
    // inactive when they come.
    SceneObject& Object(const std::string& name, SceneObject* parent = nullptr,
                        bool active = true) {
        SceneObject& o = engine.scene().CreateObject(name, parent);
        o.SetActive(active);
        return o;
    }
    TextLabel& Label(const std::string& name) { return Object(name).AddComponent<TextLabel>(); }

    void BuildController(Scene& s) {
        game = &Object("Game").AddComponent<KorvelGame>();
        // Index i ties together cars[i], the controller's carModels[i] and viewsCarInside[i]. Open
        // picks from both lists by index, so they must be filled in the same order and to the same
        // length.
        for (int i = 0; i < kCars; ++i) {
            SceneObject& car = MakeCar("Car" + std::to_string(i));
            cars.push_back(&car);
            game->carModels.push_back(&car);
            // The interiors start hidden, so an active one in a test proves that Open or the
            // camera switch turned it on.
            SceneObject& view = Object("View" + std::to_string(i), nullptr, false);
            views.push_back(&view);
            game->viewsCarInside.push_back(&view);
        }
        // Kept out of cars and carModels: no card can choose the dummy, and it is driven only when
        // isOneCarController is set.
        dummy = &MakeCar("Dummy");
        game->carDummy = dummy;
        animalPlace = &Object("PlaceForAnimal");
        // A place away from the origin lets a test check that the object keeps its world position
        // when Open moves it under a car.
        animalPlace->placement().SetPosition({5, 1, 0});
        game->PlaceForAnimal = animalPlace;

        outside = &Object("OutsideCamera", nullptr, false).AddComponent<VehicleCamera>();
        // The outside camera starts both inactive and disabled, so the tests can see that Open
        // switches on the object as well as the component.
        outside->SetEnabled(false);
        inside = &Object("InsideCamera", nullptr, false).AddComponent<VehicleCamera>();
        game->vehicleCamera = outside;
        game->subVehicleCamera = inside;
        resetButton = &Object("ResetButton", nullptr, false);
        game->resetButton = resetButton;
        world = &Object("World", nullptr, false);
        game->gameWorld = world;

        // The three groups start visible. A mode therefore has to hide the groups it does not use,
        // and ModePreparation would notice if one were left on.
        distanceGroup = &Object("DistanceGroup");
        itemsGroup = &Object("ItemsGroup");
        checkpointGroup = &Object("CheckpointGroup");
        game->distanceContainer = distanceGroup;
        game->collectedItemContainer = itemsGroup;
        game->checkpointContainer = checkpointGroup;
        countLabel = &Label("CountLabel");
        game->countPickUpItemsLabel = countLabel;
        checkpointDistance = &Label("CheckpointDistance");
        game->distanceLabel = checkpointDistance;
        // Separate labels for the two clock directions let a test see which of them was written
        // and that the other stayed empty.
        timerUp = &Label("TimerUp");
        timerDown = &Label("TimerDown");
        game->timerIncreaseLabel = timerUp;
        game->timerDecreaseLabel = timerDown;
        for (int i = 0; i < 3; ++i) {
            SceneObject& cp = Object("Checkpoint" + std::to_string(i), nullptr, false);
            // The checkpoints stand at z = 50, 100 and 150, hidden until the mode shows one. A car
            // at z = 2.4 is thus 47.6 m from the first.
            cp.placement().SetPosition({0, 0, 50.0f * (i + 1)});
            checkpoints.push_back(&cp);
            game->checkpoints.push_back(&cp);
        }
        arrow = &Object("Arrow");
        game->ArrowPointer = arrow;

        fuelGauge = &Object("FuelGauge").AddComponent<Slider>();
        game->fuelSlider = fuelGauge;
        for (int i = 0; i < 3; ++i) {
            SpriteWidget& icon =
                Object("FuelIcon" + std::to_string(i)).AddComponent<SpriteWidget>();
            // All three icons begin with the off image; a test that starts with a spare tank has
            // to light the matching icon itself.
            icon.sprite = fuelOff.get();
            fuelIcons.push_back(&icon);
            game->fuelCountUI.push_back(&icon);
        }
        game->fuel_On = fuelOn.get();
        game->fuel_Off = fuelOff.get();

        // The image and its pulse share one object, so activeSelf() of that object answers for
        // both.
        SceneObject& image = Object("CountdownImage", nullptr, false);
        countdownImage = &image.AddComponent<SpriteWidget>();
        // A sprite that is not part of the countdown shows whether an image was set at all or the
        // old one is still there.
        countdownImage->sprite = blank.get();
        pulse = &image.AddComponent<ScaleTween>();
        game->countdownSprite = countdownImage;
        game->countdownScale = pulse;
        // The order is the order of the bands: three, two, one, go. The expected rows in the
        // countdown test depend on it.
        for (auto* sprite : {three.get(), two.get(), one.get(), goImage.get()})
            game->countdown.push_back(sprite);
        // Here go comes first and the tick second, unlike the images, and the list is told apart
        // by position alone. The three number bands play the tick and the last band plays go.
        game->countDownSounds = {go.get(), tick.get()};
        game->pickUpItemSound = pickUp.get();
        (void)s;
    }

    // Every car starts inactive, so the one Open activates can be told from the rest. It carries a
    // HeldCar, which Driver() relies on.
    SceneObject& MakeCar(const std::string& name) {
        SceneObject& car = Object(name, nullptr, false);
        car.AddComponent<HeldCar>();
        car.AddComponent<VehicleAudio>();
        // The two anchors are found by these exact names: this one becomes the fixed anchor of the
        // inside camera, the next one the target the outside camera follows.
        Object("targetFixedPosition", &car);
        Object("targetSmoothFollow", &car);
        return car;
    }

    void BuildScreens(Scene&) {
        select = &Object("Screens").AddComponent<KorvelSelect>();
        selectScreen = &Object("SelectScreen", &select->object());
        gameScreen = &Object("GameScreen", &select->object());
        endScreen = &Object("EndScreen", &select->object());
        stage = &Object("Stage", &select->object());
        select->selectContainer = selectScreen;
        select->gameContainer = gameScreen;
        select->endGameContainer = endScreen;
        select->select3dContainer = stage;
        // Cards and models share an index as the cars and interiors do, since paging switches both
        // lists together. Each starts hidden, so the first one is shown by the selection screen
        // and not by the fixture.
        for (int i = 0; i < kCars; ++i) {
            cards.push_back(&Object("Card" + std::to_string(i), selectScreen, false));
            models.push_back(&Object("Model" + std::to_string(i), stage, false));
            select->selectItems.push_back(cards.back());
            select->selectItemsModels.push_back(models.back());
        }

        hud = &Object("HUD").AddComponent<GameUIController>();
        hud->gearLabel = &Label("GearLabel");
        // Not the controller's distanceLabel: this one shows the metres driven, while
        // checkpointDistance shows the metres left to the next checkpoint.
        hud->distanceLabel = &Label("DistanceLabel");
        hud->speedometerSprite = &Object("Needle");

        score = &Object("Score").AddComponent<BestScore>();
        bestLabel = &Label("BestLabel");
        currentLabel = &Label("CurrentLabel");
        endLabel = &Label("EndLabel");
        score->bestScoreLabel = bestLabel;
        score->currentScoreLabel = currentLabel;
        score->endGameScoreLabel = endLabel;
    }

    void BuildServices(Scene&) {
        traffic = &Object("Traffic").AddComponent<Traffic>();
        SceneObject& sound = Object("Sound");
        player = &sound.AddComponent<AudioPlayer>();
        player->oneShotSoundsSource = &Object("OneShots", &sound).AddComponent<AudioSource>();
        player->loopSoundSource = &Object("Loop", &sound).AddComponent<AudioSource>();
    }

    // The dt is unscaled. While the time scale is 0 these frames still run callbacks, but the game
    // clocks do not advance.
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    // The car must come from MakeCar; the result of the lookup is dereferenced without a check.
    HeldCar& Driver(SceneObject& car) { return *car.GetComponent<HeldCar>(); }

    // One-shots started with the clip of that name (they last longer than any test plays).
    int Played(const std::string& clipName) const {
        int n = 0;
        // Voices without a clip are passed over. The count is cumulative: once the bands three,
        // two and one have begun, Played("tick") is 3.
        for (const HeadlessVoice& v : audio->headless()->voices())
            if (v.clip && v.clip->name == clipName) ++n;
        return n;
    }

    // Declared before the engine and therefore destroyed after it, so the folder outlives the
    // components.
    TempFolder data;
    Engine engine;
    AudioSystem* audio = nullptr;

    // Sprites and clips are made by member initialisers, so they exist before SetUp hands out
    // their raw pointers. The fixture stays their owner.
    std::unique_ptr<Sprite> blank = MakeSprite("blank"), three = MakeSprite("three"),
                            two = MakeSprite("two"), one = MakeSprite("one"),
                            goImage = MakeSprite("go"), fuelOn = MakeSprite("fuelOn"),
                            fuelOff = MakeSprite("fuelOff");
    std::unique_ptr<AudioClip> tick = MakeClip("tick"), go = MakeClip("go"),
                               pickUp = MakeClip("pickUp");

    // The pointers from here on do not own anything. They are null until SetUp has built the scene
    // and point at objects that belong to the engine.
    KorvelGame* game = nullptr;
    std::vector<SceneObject*> cars, views, checkpoints, cards, models;
    SceneObject* dummy = nullptr;
    SceneObject* animalPlace = nullptr;
    VehicleCamera* outside = nullptr;
    VehicleCamera* inside = nullptr;
    SceneObject* resetButton = nullptr;
    SceneObject* world = nullptr;
    SceneObject *distanceGroup = nullptr, *itemsGroup = nullptr, *checkpointGroup = nullptr;
    TextLabel *countLabel = nullptr, *checkpointDistance = nullptr, *timerUp = nullptr,
              *timerDown = nullptr;
    SceneObject* arrow = nullptr;
    Slider* fuelGauge = nullptr;
    std::vector<SpriteWidget*> fuelIcons;
    SpriteWidget* countdownImage = nullptr;
    ScaleTween* pulse = nullptr;

    KorvelSelect* select = nullptr;
    SceneObject *selectScreen = nullptr, *gameScreen = nullptr, *endScreen = nullptr,
                *stage = nullptr;
    GameUIController* hud = nullptr;
    BestScore* score = nullptr;
    TextLabel *bestLabel = nullptr, *currentLabel = nullptr, *endLabel = nullptr;
    Traffic* traffic = nullptr;
    AudioPlayer* player = nullptr;
};

}  // namespace korvel::test_support
