// The controller of one driving game: freezes the world while the player chooses a car, sets
// up the chosen car and its cameras in Open, runs the 3-2-1-go countdown, the game clock and
// the rules of the scene's game mode, feeds speed and gear to the heads-up display, and ends
// the game in GameOver (record, reward, end screen). One per driving scene; the selection
// screen, pick-up items, checkpoints, the steering wheel and the camera button call it.
#pragma once

#include "engine/component_api.h"
#include "engine/widgets/widgets.h"
#include "game/controller/game_types.h"

namespace korvel {

class AudioClip;  // engine/audio
class GameUIController;
class PickUpItem;
class VehicleCamera;
class VehicleController;

class KorvelGame : public Component {
  public:
    // The controller of the current scene (the last one created wins).
    static inline Ref<KorvelGame> Instance;

    Ref<SceneObject> PlaceForAnimal;       // where a game's first pick-up places its model
    List<Ref<SceneObject>> Models;         // templates placed there, by the item's NumberOfAnimals
    bool isStart = false;                  // true from the end of Open until GameOver
    Ref<VehicleController> carController;  // the driven car's controller (set by Open)
    Ref<SceneObject> carDummy;         // the one car driven for every choice (isOneCarController)
    Ref<SceneObject> car;              // the chosen car model (set by Open)
    List<Ref<SceneObject>> carModels;  // one per selection card, in card order
    Ref<SceneObject> carInside;        // interior view of the chosen car (set by Open)
    List<Ref<SceneObject>> viewsCarInside;  // one per selection card
    Ref<VehicleCamera> vehicleCamera;       // outside camera, follows "targetSmoothFollow"
    Ref<VehicleCamera> subVehicleCamera;    // inside camera, held at "targetFixedPosition"
    bool cameraIsInside = false;
    Ref<SceneObject> resetButton;  // shown when the countdown reaches go
    Ref<SceneObject> gameWorld;    // roads, traffic, items
    bool isOneCarController = false;
    SpaceType spaceType = SpaceType::space2D;
    GameType gameType = GameType::None;

    // LimitedFuel: distance.
    Ref<SceneObject> distanceContainer;
    float currentDistance = 0;  // metres covered in this game

    // CollectedItem: pick-up count.
    Ref<SceneObject> collectedItemContainer;
    int countPickUpItems = 0;
    Ref<TextLabel> countPickUpItemsLabel;

    // Checkpoints.
    Ref<SceneObject> checkpointContainer;
    List<Ref<SceneObject>> checkpoints;  // in the order they must be passed
    Ref<SceneObject> nextCheckpoint;
    int nextCheckpointIndex = 0;
    Ref<SceneObject> ArrowPointer;      // 3D arrow turned towards nextCheckpoint
    Ref<TextLabel> distanceLabel;       // metres to nextCheckpoint
    Ref<TextLabel> timerIncreaseLabel;  // the clock when it counts up
    float distanceToNextChepoint = 0;   // metres

    float carSpeed = 0;  // m/s this frame, negative when reversing
    int carGear = 0;     // as the vehicle audio reports it; shown plus one

    // LimitedFuel: fuel. fuelValue is the current tank, 0 empty .. 1 full.
    Ref<Slider> fuelSlider;
    float fuelValue = 0;
    float factorFuelDecrease = 0;         // hundredths of a tank per metre
    float jerrycanValue = 0;              // mean fuel a jerrycan adds
    float jerrycanValueRandom = 0;        // half-width of its random spread
    float helpFactorFuelSlider = 0;       // blank margin of the gauge at each end
    int countFuel = 0;                    // spare tanks left (at most 3)
    List<Ref<SpriteWidget>> fuelCountUI;  // one icon per spare tank
    Ref<Sprite> fuel_On;
    Ref<Sprite> fuel_Off;

    // The clock.
    bool isIncraseTimer = false;  // true: counts up without limit; false: counts down to game over
    Ref<TextLabel> timerDecreaseLabel;
    float timeToGameOver = 0;  // seconds on the clock at the start of a CollectedItem game

    // The countdown.
    bool isCountdown = false;
    float timerCountdown = 0;  // seconds; the mode logic runs once it is 0 or below
    Ref<SpriteWidget> countdownSprite;
    Ref<ScaleTween> countdownScale;
    List<Ref<Sprite>> countdown;           // three, two, one, go
    List<Ref<AudioClip>> countDownSounds;  // [0] the go sound, [1] the tick
    Ref<AudioClip> pickUpItemSound;        // played by the pick-up items
    Ref<AudioClip> startEngine;            // no code reads it
    Ref<TextLabel> EndGameScoreLabel;      // no code reads it

    void OnCreate() override;
    void BeforeFirstFrame() override;
    void EveryFrame() override;

    // Lifecycle.
    void Open(int index);  // index: the chosen selection card
    void Close();
    void ResetCar();
    void ChengeCameraState();
    void GameOver();
    void SaveRecordsByTypeGame();
    void AddCurrencyByType();

    // Mode rules.
    void NextCheckpoint(Ref<SceneObject> currentCheckpoint);
    void IncraseFuelValue();
    void IncraseFuelCount();
    void DecraseFuelCount();
    void IncraseCountPickUpItems();

    // Take-button path of the pick-up items.
    void SetPickItem(Ref<PickUpItem> item);
    void PickItem();

    // carDummy when isOneCarController, otherwise car; absent raises an EngineError.
    SceneObject& DrivenObject() const;

    // Read-outs of the private state, for tests and the other components' checks.
    float clockSeconds() const { return timeInSeconds; }
    int checkpointsPassed() const { return coutCheckPoints; }
    float lastFrameDistance() const { return distance; }
    const Ref<PickUpItem>& offeredItem() const { return item; }

    static void Describe(Fields<KorvelGame>& f);

  private:
    void UpdateTime();
    void UpdateUI();
    void GameSettingsInitialization();
    void UpdateSpeed();
    void UpdateGear();
    void Countdown();
    void UpdateDistance();
    void UpdateFuelValue();
    // The mode logic of one playing frame.
    void PlayingFrame();
    void MeasureCheckpointDistance();
    void TurnArrow();
    // One image row of the countdown table: image, sound and pulse, once per image; true in
    // the frame the image changed.
    bool ShowCountdownImage(int image, int sound, bool resetPulse);
    // The score of this game by mode; false for a mode without a score.
    bool GameScore(int& score) const;
    // The finished game's achievements, through the scene's GameAchievements when it has one.
    void ReportAchievements();
    void PlayCountdownSound(int index);

    Ref<GameUIController> GameUI;
    float distance = 0;  // metres covered in the last frame
    int coutCheckPoints = 0;
    float timeInSeconds = 0;
    int seconds = 0;
    int minutes = 0;
    Ref<PickUpItem> item;
};

}  // namespace korvel
