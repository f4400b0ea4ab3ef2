// The game controller's lifecycle: creation, Open, the countdown, the clock, the per-frame
// update, the camera switch and GameOver with its score and reward. The rules of the single
// modes are in mode_rules.cpp.
#include "game/controller/korvel_game.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/audio/audio_clip.h"
#include "engine/settings/settings_store.h"
#include "game/controller/korvel_select.h"
#include "game/hud/game_ui_controller.h"
#include "packages/rewards/rewards.h"
#include "packages/vehicle/vehicle_camera.h"
#include "packages/vehicle/vehicle_controller.h"
#include "scores/best_score.h"
#include "scores/game_achievements.h"
#include "scores/score_text.h"
#include "services/audio_player.h"
#include "world/traffic.h"

namespace korvel {

namespace {

// count × unit limited to the int range, for rewards that must not wrap.
int SaturatingProduct(int count, int unit) {
    // Widened before the multiplication, so the product itself cannot overflow: 5,000,000 × 500 is
    // 2,500,000,000 here and comes back as the int maximum, 2,147,483,647.
    std::int64_t p = std::int64_t{count} * unit;
    if (p > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (p < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(p);
}

// Groups a mode does not use may be missing from its scene: they are switched only when set.
void SetActiveIfPresent(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void KorvelGame::OnCreate() {
    PublishInstance(Instance, *this);
    Screen::SetSleepTimeout(Screen::kNeverSleep);
    // The world stands still while the player chooses a car.
    Time::SetTimeScale(0);
}

// Taken once and kept; UpdateSpeed and UpdateGear write to the display through this reference in
// every playing frame.
void KorvelGame::BeforeFirstFrame() {
    GameUI = GameUIController::Instance;
}

// The flag alone decides, so without isOneCarController this has a car to return only after Open
// has assigned one.
SceneObject& KorvelGame::DrivenObject() const {
    return isOneCarController ? *carDummy : *car;
}

// Starts a game with the chosen card. The order matters: the car is picked first because
// DrivenObject depends on it, then the controller and camera anchors are taken from the driven
// object, then the mode is reset, and only after that do the world, the time scale and the traffic
// start. The index must be valid in each list the space type reads: viewsCarInside for space2D,
// carModels for space3D, both for the mixed type.
void KorvelGame::Open(int index) {
    switch (spaceType) {
        case SpaceType::space2D:
            car =
                carModels[0];  // every choice drives the first model; the index picks the interior
            carInside = viewsCarInside[index];
            carInside->SetActive(true);
            break;
        case SpaceType::space3D:
            car = carModels[index];
            // The place becomes a child of the car, so a model put there rides along.
            PlaceForAnimal->SetParent(&*car, true);
            break;
        case SpaceType::space2D_and_space3D:
            // Unlike space2D, the interior is not switched on here; ChengeCameraState shows it
            // when the player changes to the inside camera.
            carInside = viewsCarInside[index];
            car = carModels[index];
            PlaceForAnimal->SetParent(&*car, true);
            break;
    }
    // With isOneCarController this is carDummy, so the controller, the camera anchors and the
    // activation below go to it and not to the car chosen above.
    SceneObject& driven = DrivenObject();
    carController = &driven.RequireComponent<VehicleController>();
    // Without one of the anchor children that camera simply has nothing to hold on to.
    subVehicleCamera->fixedAnchor = driven.FindChild("targetFixedPosition");
    vehicleCamera->target = driven.FindChild("targetSmoothFollow");
    driven.SetActive(true);
    vehicleCamera->SetEnabled(true);
    vehicleCamera->object().SetActive(true);
    GameSettingsInitialization();
    gameWorld->SetActive(true);
    Time::SetTimeScale(1);
    Traffic::Instance->isEnable = true;
    // Last, because EveryFrame and the checkpoint gates act as soon as this is true and need
    // everything set up above.
    isStart = true;
}

// Resets the score state of the scene's mode and shows its display groups. Each call of show sets
// all four objects, so groups belonging to another mode are switched off as well; GameType::None
// leaves them as the scene has them.
void KorvelGame::GameSettingsInitialization() {
    // Which heads-up groups and the arrow each mode shows.
    auto show = [this](bool distanceOn, bool itemsOn, bool checkpointsOn) {
        SetActiveIfPresent(distanceContainer, distanceOn);
        SetActiveIfPresent(collectedItemContainer, itemsOn);
        SetActiveIfPresent(checkpointContainer, checkpointsOn);
        SetActiveIfPresent(ArrowPointer, checkpointsOn);
    };
    switch (gameType) {
        case GameType::CollectedItem:
            countPickUpItems = 0;
            timeInSeconds = timeToGameOver;
            show(false, true, false);
            break;
        case GameType::LimitedFuel:
            currentDistance = 0;
            show(true, false, false);
            break;
        case GameType::Checkpoints:
            nextCheckpointIndex = 0;
            if (!checkpoints.empty()) {
                nextCheckpoint = checkpoints[0];
                nextCheckpoint->SetActive(true);
            }
            show(false, false, true);
            break;
        case GameType::None:
            break;
    }
    // EveryFrame plays only at 0 or below and nothing else lowers the timer when the countdown is
    // off, so a scene value of 3 left here would keep the game from ever starting.
    if (!isCountdown) timerCountdown = 0;
}

void KorvelGame::EveryFrame() {
    if (isStart) {
        // Still called after play has begun, since the go image stays up below zero. A timer at
        // 0.01 with a 0.02 s frame drops to -0.01, and the go image and the first playing frame
        // then come in the same frame.
        if (isCountdown) Countdown();
        if (timerCountdown <= 0) PlayingFrame();
    }
    // The arrow turns even before the game plays (during the countdown).
    if (gameType == GameType::Checkpoints && ArrowPointer && ArrowPointer->activeInHierarchy())
        TurnArrow();
}

// The mode's own step comes first. UpdateTime may call GameOver inside it, and the speed and gear
// are still refreshed once afterwards in that frame.
void KorvelGame::PlayingFrame() {
    switch (gameType) {
        case GameType::CollectedItem:
            UpdateTime();
            countPickUpItemsLabel->text = std::to_string(countPickUpItems);
            break;
        case GameType::Checkpoints:
            MeasureCheckpointDistance();
            break;
        case GameType::LimitedFuel:
            UpdateDistance();
            UpdateFuelValue();
            break;
        case GameType::None:
            break;
    }
    UpdateSpeed();
    UpdateGear();
}

// Lowers the timer and shows the image of the band it falls in: three from 3 down to 2, two down
// to 1, one down to 0, go down to -0.9, then nothing. A timer starting at 3.5 therefore waits half
// a second before the first image. The timer stops falling once it is at -1 or below, and from
// then on the widget just stays hidden.
void KorvelGame::Countdown() {
    float t = timerCountdown;
    if (t > -1) {
        t -= Time::frameTime();
        timerCountdown = t;
        SceneObject& image = countdownSprite->object();
        if (!image.activeSelf()) image.SetActive(true);
    }
    if (t >= 3) return;  // the widget shows whatever it holds; nothing plays yet
    if (t >= 2) {
        ShowCountdownImage(0, 1, false);
    } else if (t >= 1) {
        ShowCountdownImage(1, 1, true);
    } else if (t >= 0) {
        ShowCountdownImage(2, 1, true);
    } else if (t >= -0.9f) {
        // The return value is true only in the frame the go image appears, so the button is
        // switched on once and not forced on in each later frame of the band.
        if (ShowCountdownImage(3, 0, true)) resetButton->SetActive(true);
    } else {
        countdownSprite->object().SetActive(false);
    }
}

bool KorvelGame::ShowCountdownImage(int image, int sound, bool resetPulse) {
    // The step runs every frame; the image, its sound and its pulse happen in the first frame
    // of the image's band only.
    const Ref<Sprite>& wanted = countdown[image];
    // The widget's current sprite is the only memory of what was shown, so neighbouring entries of
    // the countdown list must be different sprites or the later one gets no sound and no pulse.
    if (countdownSprite->sprite == wanted) return false;
    countdownSprite->sprite = wanted;
    PlayCountdownSound(sound);
    if (resetPulse) countdownScale->ResetToBeginning();
    countdownScale->PlayForward();
    return true;
}

void KorvelGame::PlayCountdownSound(int index) {
    AudioPlayer::Instance->PlaySound(countDownSounds[index]);
}

// Advances the clock in the scene's direction and writes it to the label for that direction.
// Counting down, the end comes one frame after the crossing: 0.01 s left and a 0.016 s frame give
// -0.006, and the next frame finds the value not above zero and calls GameOver.
void KorvelGame::UpdateTime() {
    TextLabel* display;
    if (isIncraseTimer) {
        timeInSeconds += Time::frameTime();
        display = &*timerIncreaseLabel;
    } else {
        display = &*timerDecreaseLabel;
        if (timeInSeconds > 0)
            timeInSeconds -= Time::frameTime();
        else
            GameOver();
    }
    // 125.7 s gives 2 minutes and 5 seconds.
    minutes = TruncateToInt(timeInSeconds / 60);
    seconds = TruncateToInt(std::fmod(timeInSeconds, 60.0f));
    display->text = ClockText(minutes, seconds);
}

void KorvelGame::UpdateSpeed() {
    carSpeed = carController->currentSpeed();
    GameUI->UpdateSpeedometer(carSpeed);
}

void KorvelGame::UpdateGear() {
    carGear = carController->object().RequireComponent<VehicleAudio>().currentGear();
    // Uses the speed stored by UpdateSpeed, which must therefore run earlier in the frame.
    GameUI->UpdateGearLabel(carGear, carSpeed);
}

void KorvelGame::ResetCar() {
    carController->ResetVehicle();
}

// Swaps the outside and inside views. All three switches read the old value of cameraIsInside, so
// it must flip last: starting from false, the outside camera goes off and the inside camera and
// the interior come on.
void KorvelGame::ChengeCameraState() {
    vehicleCamera->object().SetActive(cameraIsInside);
    subVehicleCamera->object().SetActive(!cameraIsInside);
    // Only the 2D presentations choose an interior view; in space3D there is none to switch.
    SetActiveIfPresent(carInside, !cameraIsInside);
    cameraIsInside = !cameraIsInside;
}

// Hides the world only; isStart and the time scale stay as they are.
void KorvelGame::Close() {
    gameWorld->SetActive(false);
}

// Ends the game in a fixed order. Clearing isStart first stops the playing frames and the
// checkpoint gates, the result is then stored, and the end screen opens after that. The time scale
// goes back to 0, as it was before Open.
void KorvelGame::GameOver() {
    isStart = false;
    // Which of the two cars is set depends on the scene, so each is checked on its own.
    if (carDummy) carDummy->SetActive(false);
    if (car) car->SetActive(false);
    {
        // The record and the reward of one game land in one save: a crash keeps both or neither.
        SettingsStore::WriteTogether together;
        SaveRecordsByTypeGame();
        ReportAchievements();
        AddCurrencyByType();
    }
    UpdateUI();
    KorvelSelect::Instance->ShowEndGame();
    SetActiveIfPresent(ArrowPointer, false);
    Time::SetTimeScale(0);
}

// The one source of the score for the record, the achievements and the end screen, so the three
// agree. It is a count of items, whole metres or whole seconds depending on the mode: a checkpoint
// game finished in 83.9 s scores 83. Without a scoring mode the argument is left untouched.
bool KorvelGame::GameScore(int& score) const {
    switch (gameType) {
        case GameType::CollectedItem:
            score = countPickUpItems;
            return true;
        case GameType::LimitedFuel:
            score = TruncateToInt(currentDistance);
            return true;
        case GameType::Checkpoints:
            score = TruncateToInt(timeInSeconds);
            return true;
        case GameType::None:
            break;
    }
    return false;
}

void KorvelGame::SaveRecordsByTypeGame() {
    int score = 0;
    if (GameScore(score)) BestScore::Instance->SaveRecords(score);
}

void KorvelGame::ReportAchievements() {
    int score = 0;
    // The achievements object is optional in a scene, and a mode without a score has nothing to
    // report.
    if (!GameAchievements::Instance || !GameScore(score)) return;
    // A checkpoint game ends only at its last checkpoint.
    const bool allCheckpoints = gameType == GameType::Checkpoints && checkpoints.Count() > 0 &&
                                nextCheckpointIndex == checkpoints.Count() - 1;
    // With 5 checkpoints the index must stand at 4 for the game to count as complete; an empty
    // list never does.
    GameAchievements::Instance->ReportGameResult(score, gameType == GameType::Checkpoints,
                                                 allCheckpoints);
}

void KorvelGame::UpdateUI() {
    int score = 0;
    if (GameScore(score)) BestScore::Instance->UpdateCurrentScore(score, 0);
}

// Pays by mode: 7 items bring 3500, 1234.8 m bring 1234 and 4 checkpoints bring 400. The
// checkpoint reward follows the number passed, while that mode's score is its time.
void KorvelGame::AddCurrencyByType() {
    switch (gameType) {
        case GameType::CollectedItem:
            Rewards::Instance().AddCurrency(SaturatingProduct(countPickUpItems, 500));
            break;
        case GameType::LimitedFuel:
            Rewards::Instance().AddCurrency(TruncateToInt(currentDistance));
            break;
        case GameType::Checkpoints:
            Rewards::Instance().AddCurrency(SaturatingProduct(coutCheckPoints, 100));
            break;
        case GameType::None:
            break;
    }
}

// Lists the fields and operations that can be reached by name, run-time state such as isStart and
// carSpeed as well as settings. The private clock and checkpoint count are not among them. The
// strings repeat the members' exact spelling, ChengeCameraState and IncraseFuelCount included, so
// changing one also means changing whatever refers to it by name.
void KorvelGame::Describe(Fields<KorvelGame>& f) {
    f.Field("PlaceForAnimal", &KorvelGame::PlaceForAnimal).Field("Models", &KorvelGame::Models);
    f.Field("isStart", &KorvelGame::isStart).Field("carController", &KorvelGame::carController);
    f.Field("carDummy", &KorvelGame::carDummy).Field("car", &KorvelGame::car);
    f.Field("carModels", &KorvelGame::carModels).Field("carInside", &KorvelGame::carInside);
    f.Field("viewsCarInside", &KorvelGame::viewsCarInside);
    f.Field("vehicleCamera", &KorvelGame::vehicleCamera);
    f.Field("subVehicleCamera", &KorvelGame::subVehicleCamera);
    f.Field("cameraIsInside", &KorvelGame::cameraIsInside)
        .Field("resetButton", &KorvelGame::resetButton);
    f.Field("gameWorld", &KorvelGame::gameWorld);
    f.Field("isOneCarController", &KorvelGame::isOneCarController);
    f.Field("spaceType", &KorvelGame::spaceType).Field("gameType", &KorvelGame::gameType);
    f.Field("distanceContainer", &KorvelGame::distanceContainer);
    f.Field("currentDistance", &KorvelGame::currentDistance);
    f.Field("collectedItemContainer", &KorvelGame::collectedItemContainer);
    f.Field("countPickUpItems", &KorvelGame::countPickUpItems);
    f.Field("countPickUpItemsLabel", &KorvelGame::countPickUpItemsLabel);
    f.Field("checkpointContainer", &KorvelGame::checkpointContainer);
    f.Field("checkpoints", &KorvelGame::checkpoints)
        .Field("nextCheckpoint", &KorvelGame::nextCheckpoint);
    f.Field("nextCheckpointIndex", &KorvelGame::nextCheckpointIndex);
    f.Field("ArrowPointer", &KorvelGame::ArrowPointer)
        .Field("distanceLabel", &KorvelGame::distanceLabel);
    f.Field("timerIncreaseLabel", &KorvelGame::timerIncreaseLabel);
    f.Field("distanceToNextChepoint", &KorvelGame::distanceToNextChepoint);
    f.Field("carSpeed", &KorvelGame::carSpeed).Field("carGear", &KorvelGame::carGear);
    f.Field("fuelSlider", &KorvelGame::fuelSlider).Field("fuelValue", &KorvelGame::fuelValue);
    f.Field("factorFuelDecrease", &KorvelGame::factorFuelDecrease);
    f.Field("jerrycanValue", &KorvelGame::jerrycanValue);
    f.Field("jerrycanValueRandom", &KorvelGame::jerrycanValueRandom);
    f.Field("helpFactorFuelSlider", &KorvelGame::helpFactorFuelSlider);
    f.Field("countFuel", &KorvelGame::countFuel).Field("fuelCountUI", &KorvelGame::fuelCountUI);
    f.Field("fuel_On", &KorvelGame::fuel_On).Field("fuel_Off", &KorvelGame::fuel_Off);
    f.Field("isIncraseTimer", &KorvelGame::isIncraseTimer);
    f.Field("timerDecreaseLabel", &KorvelGame::timerDecreaseLabel);
    f.Field("timeToGameOver", &KorvelGame::timeToGameOver);
    f.Field("isCountdown", &KorvelGame::isCountdown)
        .Field("timerCountdown", &KorvelGame::timerCountdown);
    f.Field("countdownSprite", &KorvelGame::countdownSprite);
    f.Field("countdownScale", &KorvelGame::countdownScale)
        .Field("countdown", &KorvelGame::countdown);
    f.Field("countDownSounds", &KorvelGame::countDownSounds);
    f.Field("pickUpItemSound", &KorvelGame::pickUpItemSound);
    f.Field("startEngine", &KorvelGame::startEngine);
    f.Field("EndGameScoreLabel", &KorvelGame::EndGameScoreLabel);
    // Widgets reach these by name (start, close, reset, camera, spare-tank and take controls).
    f.Operation("Open", &KorvelGame::Open).Operation("Close", &KorvelGame::Close);
    f.Operation("ResetCar", &KorvelGame::ResetCar);
    f.Operation("ChengeCameraState", &KorvelGame::ChengeCameraState);
    f.Operation("IncraseFuelCount", &KorvelGame::IncraseFuelCount);
    f.Operation("PickItem", &KorvelGame::PickItem);
}

}  // namespace korvel
