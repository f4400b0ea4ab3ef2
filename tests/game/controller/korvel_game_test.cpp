// The game controller's lifecycle: the frozen choosing state, Open by presentation, the
// countdown band by band, the clock, GameOver with each mode's score and reward, the camera
// switch and the car reset.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/game/controller/game_scene.h"

using namespace korvel;
using namespace korvel::test_support;

namespace {

// Adds the common way into a game. Tests set the controller's fields first and then call Start,
// because Open reads the mode, the presentation, the clocks and the countdown settings at that
// moment.
class Controller : public GameScene {
  protected:
    // The choosing frame (first-frame callbacks), then the game opens with the given card.
    void Start(GameType type, int card = 0) {
        // The mode is set before the first frame, so the first-frame callbacks already see it.
        // That frame runs with time frozen and takes nothing off the clocks.
        game->gameType = type;
        engine.Frame(0.25f);
        game->Open(card);
    }
    // The balance is kept in the test's own settings folder, so it starts at 0 and a test can
    // expect exact totals.
    int Balance() const { return Rewards::Instance().currency(); }
};

TEST_F(Controller, ChoosingFreezesTimeKeepsTheScreenOnAndShowsTheSelection) {
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kNeverSleep);
    EXPECT_EQ(KorvelGame::Instance.get(), game);
    // Frames alone must not start anything; the game waits for Open however long the player takes
    // to choose.
    Frames(3, 0.25f);
    EXPECT_FALSE(game->isStart);
    EXPECT_TRUE(selectScreen->activeSelf());
    EXPECT_FALSE(gameScreen->activeSelf());
    EXPECT_FALSE(endScreen->activeSelf());
    EXPECT_TRUE(cards[0]->activeSelf());
    EXPECT_TRUE(models[0]->activeSelf());
    EXPECT_FALSE(world->activeSelf());
    EXPECT_FALSE(traffic->isEnable);
}

// One row gives the settings before Open and what has to follow. `car` and `view` are indexes into
// the fixture's lists, not the objects themselves.
struct OpenCase {
    SpaceType space;
    bool oneCar;
    int card;
    int car;           // expected `car`
    int view;          // expected `carInside`, -1 for none
    bool viewActive;   // whether Open activated it
    bool animalMoves;  // PlaceForAnimal under the car
};

class OpenByPresentation : public Controller, public ::testing::WithParamInterface<OpenCase> {};

// Separates three things Open decides: the model recorded in `car`, the interior in `carInside`,
// and the car that is really driven, which is the dummy when there is one controller for all cars.
TEST_P(OpenByPresentation, ChoosesTheCarAimsBothCamerasAndStartsTheWorld) {
    const OpenCase& c = GetParam();
    game->spaceType = c.space;
    game->isOneCarController = c.oneCar;
    Start(GameType::None, c.card);

    EXPECT_EQ(game->car.get(), cars[c.car]);
    if (c.view < 0) {
        EXPECT_FALSE(game->carInside);
    } else {
        EXPECT_EQ(game->carInside.get(), views[c.view]);
        // With both presentations on, the interior is chosen but left hidden until the camera
        // switches, so being chosen and being active are checked apart.
        EXPECT_EQ(views[c.view]->activeSelf(), c.viewActive);
    }
    // With the dummy driving, `car` still names the chosen model, which stays hidden. Controller
    // and both cameras must then belong to the dummy.
    SceneObject& driven = c.oneCar ? *dummy : *cars[c.car];
    EXPECT_TRUE(driven.activeSelf());
    if (c.oneCar) {
        EXPECT_FALSE(cars[c.car]->activeSelf());
    }
    EXPECT_EQ(game->carController.get(), driven.GetComponent<HeldCar>());
    EXPECT_EQ(inside->fixedAnchor.get(), driven.FindChild("targetFixedPosition"));
    EXPECT_EQ(outside->target.get(), driven.FindChild("targetSmoothFollow"));
    EXPECT_TRUE(outside->enabled());
    EXPECT_TRUE(outside->object().activeSelf());
    // The place moves under the chosen model even when the dummy drives. In 2D it keeps no parent.
    EXPECT_EQ(animalPlace->parent(), c.animalMoves ? cars[c.car] : nullptr);
    // Compared in world space, since a change of parent must not move the object.
    EXPECT_NEAR(Distance(animalPlace->placement().position(), {5, 1, 0}), 0, 1e-5f);
    EXPECT_TRUE(world->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(traffic->isEnable);
    EXPECT_TRUE(game->isStart);
}

// Traced for the first row: card 2 in 2D gives car 0 and interior 2, shown at once. The third row,
// card 2 with both presentations, gives car 2 and the same interior, but hidden.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenByPresentation,
    ::testing::Values(
        // In 2D every choice drives the first model; the card picks the interior.
        OpenCase{SpaceType::space2D, false, 2, 0, 2, true, false},
        OpenCase{SpaceType::space3D, false, 1, 1, -1, false, true},
        OpenCase{SpaceType::space2D_and_space3D, false, 2, 2, 2, false, true},
        OpenCase{SpaceType::space3D, true, 1, 1, -1, false, true}));

TEST_F(Controller, ACardPastTheCarsIsAnErrorAndTheGameStaysClosed) {
    game->spaceType = SpaceType::space3D;
    engine.Frame(0.25f);
    // 3 is the first index past the list and -1 the nearest below it. The range has to be checked
    // before Open changes anything, as the state read afterwards is still that of the choosing
    // screen.
    EXPECT_THROW(game->Open(kCars), EngineError);
    EXPECT_THROW(game->Open(-1), EngineError);
    EXPECT_FALSE(game->isStart);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(world->activeSelf());
}

// Which of the three display groups a mode leaves visible; the arrow goes with the checkpoint
// group.
struct GroupsCase {
    GameType type;
    bool distance, items, checkpoint;
};

class ModePreparation : public Controller, public ::testing::WithParamInterface<GroupsCase> {};

TEST_P(ModePreparation, ShowsOnlyTheModesGroupsAndResetsItsValues) {
    const GroupsCase& c = GetParam();
    // An odd value that can be recognised: only CollectedItem takes its clock from here, the other
    // modes start at 0.
    game->timeToGameOver = 42;
    // CollectedItem starts from 42 even with this flag set, so its clock direction does not depend
    // on it.
    game->isIncraseTimer = true;
    Start(c.type);
    EXPECT_EQ(distanceGroup->activeSelf(), c.distance);
    EXPECT_EQ(itemsGroup->activeSelf(), c.items);
    EXPECT_EQ(checkpointGroup->activeSelf(), c.checkpoint);
    EXPECT_EQ(arrow->activeSelf(), c.checkpoint);
    EXPECT_EQ(game->clockSeconds(), c.type == GameType::CollectedItem ? 42 : 0);
    EXPECT_EQ(checkpoints[0]->activeSelf(), c.type == GameType::Checkpoints);
    // None shows the arrow and the checkpoint group but has no next checkpoint, so the visible
    // arrow alone does not mean there is a target.
    EXPECT_EQ(game->nextCheckpoint.get(),
              c.type == GameType::Checkpoints ? checkpoints[0] : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModePreparation,
                         ::testing::Values(GroupsCase{GameType::CollectedItem, false, true, false},
                                           GroupsCase{GameType::LimitedFuel, true, false, false},
                                           GroupsCase{GameType::Checkpoints, false, false, true},
                                           GroupsCase{GameType::None, true, true, true}));

// The three fields may be null. Both ends of a game are covered, since Open and GameOver each
// switch these groups.
TEST_F(Controller, ASceneWithoutTheOtherModesGroupsStillPlays) {
    game->distanceContainer = nullptr;
    game->checkpointContainer = nullptr;
    game->ArrowPointer = nullptr;
    game->timeToGameOver = 0.2f;
    Start(GameType::CollectedItem);
    EXPECT_TRUE(game->isStart);
    // The first frame takes the clock from 0.2 to -0.05, the second sees it below zero and ends
    // the game.
    Frames(2, 0.25f);
    EXPECT_FALSE(game->isStart);
    EXPECT_EQ(Time::timeScale(), 0);  // GameOver ran to its end
}

// One frame of the countdown as the player sees and hears it.
struct CountdownRow {
    std::string sprite;
    int ticks = 0;
    int gos = 0;
    bool image = false;
    bool reset = false;
    bool playing = false;
    // Makes whole lists of rows comparable in a single expectation.
    bool operator==(const CountdownRow&) const = default;
};

// googletest finds this operator through the type's namespace and prints readable rows when a
// comparison fails.
std::ostream& operator<<(std::ostream& os, const CountdownRow& r) {
    return os << "{" << r.sprite << " ticks " << r.ticks << " gos " << r.gos << " image " << r.image
              << " reset " << r.reset << " playing " << r.playing << "}";
}

class Countdown : public Controller {
  protected:
    // Plays `frames` frames of 0.25 s from a countdown clock of `start` seconds.
    std::vector<CountdownRow> Play(float start, int frames) {
        // All three fields must be set before Start: without isCountdown, Open clears the
        // countdown clock to 0.
        game->isCountdown = true;
        game->timerCountdown = start;
        // Long enough that the game clock cannot end the run; the countdown tests play at most 4.5
        // s.
        game->timeToGameOver = 100;
        Start(GameType::CollectedItem);
        std::vector<CountdownRow> rows;
        for (int i = 0; i < frames; ++i) {
            engine.Frame(0.25f);
            Sprite* s = countdownImage->sprite.get();
            // A missing sprite is recorded as an empty name. The down-counting label is empty
            // until the first playing frame writes it, so text in it stands for a running game.
            rows.push_back({s ? s->name() : "", Played("tick"), Played("go"),
                            countdownImage->object().activeSelf(), resetButton->activeSelf(),
                            !timerDown->text.empty()});
            // Appended and not cleared, so a second Play in one test would continue the list.
            // Index i matches rows[i] only for the first call.
            pulseElapsed.push_back(pulse->elapsed());
        }
        return rows;
    }
    std::vector<float> pulseElapsed;  // seconds the pulse has played, after each frame
};

// The start of 3.05 keeps every step of 0.25 s away from the whole seconds where the bands change,
// so rounding in the float clock cannot move a row into the next band.
TEST_F(Countdown, FromThreeEachImageSoundAndButtonComesOnceInItsBand) {
    pulse->duration = 100;  // still playing at the end: each restart shows in its elapsed time
    const std::vector<CountdownRow> want = {
        {"three", 1, 0, true, false, false},  // 2.80
        {"three", 1, 0, true, false, false},  // 2.55
        {"three", 1, 0, true, false, false},  // 2.30
        {"three", 1, 0, true, false, false},  // 2.05
        {"two", 2, 0, true, false, false},    // 1.80
        {"two", 2, 0, true, false, false},    // 1.55
        {"two", 2, 0, true, false, false},    // 1.30
        {"two", 2, 0, true, false, false},    // 1.05
        {"one", 3, 0, true, false, false},    // 0.80
        {"one", 3, 0, true, false, false},    // 0.55
        {"one", 3, 0, true, false, false},    // 0.30
        {"one", 3, 0, true, false, false},    // 0.05
        {"go", 3, 1, true, true, true},       // -0.20: the game plays from the go image on
        {"go", 3, 1, true, true, true},       // -0.45
        {"go", 3, 1, true, true, true},       // -0.70
        {"go", 3, 1, false, true, true},      // -0.95: hidden
        {"go", 3, 1, false, true, true},      // -1.20: shown and hidden again in the frame
        {"go", 3, 1, false, true, true},      // the clock no longer moves
    };
    // The number of frames comes from the table, so a row added there is played as well.
    EXPECT_EQ(Play(3.05f, static_cast<int>(want.size())), want);
    // 3.05 - 17 × 0.25 = -1.20. The eighteenth frame leaves the clock where it is, because the
    // countdown ends once it has passed -1.
    EXPECT_NEAR(game->timerCountdown, -1.2f, 1e-4f);

    // The pulse restarts with "two", "one" and "go" (one frame of it has run by the end of
    // that frame) and runs on in between.
    for (std::size_t i = 1; i < 15; ++i) {
        // Rows 4, 8 and 12 are the first of their bands: 1.80, 0.80 and -0.20. The comparison
        // starts at row 1 because it needs the row before, and stops after row 14, the last in
        // which the image is visible.
        const bool restart = i == 4 || i == 8 || i == 12;
        EXPECT_NEAR(pulseElapsed[i], restart ? 0.25f : pulseElapsed[i - 1] + 0.25f, 1e-4f) << i;
    }
}

// 3.3 gives 3.05 in the first frame, above the highest band: the image is switched on but keeps
// its sprite, and the first tick comes only when the clock falls below three.
TEST_F(Countdown, AboveThreeTheImageShowsWhatItHoldsAndNothingPlays) {
    const std::vector<CountdownRow> rows = Play(3.3f, 2);
    EXPECT_EQ(rows[0], (CountdownRow{"blank", 0, 0, true, false, false}));  // 3.05
    EXPECT_EQ(rows[1], (CountdownRow{"three", 1, 0, true, false, false}));  // 2.80
}

// Bands that the start has already passed are not made up for. The first tick belongs to "two", so
// the total before "go" is 2 instead of 3.
TEST_F(Countdown, BetweenOneAndTwoItBeginsWithTheSecondImage) {
    const std::vector<CountdownRow> rows = Play(1.55f, 7);
    EXPECT_EQ(rows[0], (CountdownRow{"two", 1, 0, true, false, false}));  // 1.30
    EXPECT_EQ(rows[2], (CountdownRow{"one", 2, 0, true, false, false}));  // 0.80
    EXPECT_EQ(rows[6], (CountdownRow{"go", 2, 1, true, true, true}));     // -0.20
}

TEST_F(Countdown, WithoutItTheGamePlaysAtOnceAndTheResetButtonKeepsItsState) {
    game->isCountdown = false;
    // Left over on purpose: with the countdown switched off, Open has to clear it, or the game
    // would wait three seconds.
    game->timerCountdown = 3;
    game->timeToGameOver = 100;
    Start(GameType::CollectedItem);
    EXPECT_EQ(game->timerCountdown, 0);
    engine.Frame(0.25f);
    // 100 - 0.25 = 99.75 s; the label drops the fraction and shows 99 s as 01:39.
    EXPECT_EQ(timerDown->text, "01:39");
    EXPECT_FALSE(countdownImage->object().activeSelf());
    // Only the countdown's "go" band turns the button on, so here it stays hidden as it was built.
    EXPECT_FALSE(resetButton->activeSelf());
    EXPECT_EQ(Played("tick") + Played("go"), 0);
}

// The first countdown runs down to 1.05 - 9 × 0.25 = -1.20 and stays there. Open does not wind it
// back, so the second game begins with it already over.
TEST_F(Countdown, ASecondOpenStartsWithoutACountdown) {
    Play(1.05f, 10);  // through go to the end of the countdown
    const int ticks = Played("tick");
    game->Open(0);
    engine.Frame(0.25f);
    EXPECT_EQ(Played("tick"), ticks);
    EXPECT_LE(game->timerCountdown, -1);
    EXPECT_FALSE(countdownImage->object().activeSelf());
}

// The end of the game is checked one frame after the clock has gone below zero, so there is always
// a frame in which 00:00 is shown and the game still runs.
TEST_F(Controller, TheClockShowsZeroAsItPassesZeroAndEndsTheGameInTheNextFrame) {
    game->timeToGameOver = 125;
    Start(GameType::CollectedItem);
    engine.Frame(0.5f);
    EXPECT_EQ(timerDown->text, "02:04");  // 124.5 s

    // Two items before the second Open and two after it: a final count of 2, not 4, shows that
    // Open cleared the first pair.
    game->IncraseCountPickUpItems();
    game->IncraseCountPickUpItems();
    // Open copies this value into the running clock, so it has to be changed before the call.
    game->timeToGameOver = 0.6f;
    game->Open(0);  // a fresh clock; the count is reset with it
    game->IncraseCountPickUpItems();
    game->IncraseCountPickUpItems();
    engine.Frame(0.25f);  // 0.35
    EXPECT_EQ(timerDown->text, "00:00");
    EXPECT_EQ(countLabel->text, "2");
    engine.Frame(0.25f);  // 0.10
    engine.Frame(0.25f);  // -0.15: shown as 00:00, still playing
    EXPECT_EQ(timerDown->text, "00:00");
    EXPECT_TRUE(game->isStart);
    // The record is written by GameOver alone, so no key may exist while the last frame is still
    // being played.
    EXPECT_FALSE(SettingsStore::HasKey(BestScore::KeyFor(game->gameType)));
    engine.Frame(0.25f);  // game over
    EXPECT_FALSE(game->isStart);
    EXPECT_EQ(Time::timeScale(), 0);
    // The default of -1 tells a record that was never saved from a saved score of 0.
    EXPECT_EQ(SettingsStore::GetInt(BestScore::KeyFor(game->gameType), -1), 2);
    // Two items at 500 each.
    EXPECT_EQ(Balance(), 1000);
    // Over: nothing runs again, so the reward is paid once.
    Time::SetTimeScale(1);
    Frames(3, 0.25f);
    EXPECT_EQ(Balance(), 1000);
    EXPECT_EQ(timerDown->text, "00:00");
}

TEST_F(Controller, TheCountingUpClockUsesItsOwnLabel) {
    game->isIncraseTimer = true;
    Start(GameType::Checkpoints);
    Frames(3, 0.5f);
    // Three frames of 0.5 s make 1.5 s; the label cuts this to one second while clockSeconds()
    // keeps the fraction.
    EXPECT_EQ(timerUp->text, "00:01");
    EXPECT_TRUE(timerDown->text.empty());
    EXPECT_FLOAT_EQ(game->clockSeconds(), 1.5f);
}

// `current` and `end` are compared as whole strings, and an empty one means that the label must
// not have been written.
struct ResultCase {
    GameType type;
    ScoreType scoreType;
    int stored;           // the record afterwards, -1 for none
    std::string current;  // the current-score label
    std::string end;      // the end-screen line
    int reward;
};

class Result : public Controller, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(Result, GameOverSavesPaysShowsTheEndScreenAndFreezesTime) {
    const ResultCase& c = GetParam();
    score->scoreType = c.scoreType;
    // Counting up keeps the Checkpoints case alive: with a clock that counts down from 0 it would
    // be over in its first playing frame.
    game->isIncraseTimer = true;
    // A full tank, so that the LimitedFuel case is ended by the call below and not by running dry.
    game->fuelValue = 1;
    Start(c.type);
    // 10 m/s over five frames of 0.25 s gives the 12.5 m that the fuel mode later stores as 12.
    Driver(*cars[0]).Hold(10);
    Frames(4, 0.25f);
    if (c.type == GameType::CollectedItem)
        for (int i = 0; i < 3; ++i) game->IncraseCountPickUpItems();
    // One passed checkpoint of three leaves the game running, so GameOver is still called on a
    // game in progress.
    if (c.type == GameType::Checkpoints) game->NextCheckpoint(checkpoints[0]);
    engine.Frame(0.25f);  // 12.5 m driven, 1.25 s on the clock
    game->GameOver();

    EXPECT_EQ(SettingsStore::GetInt(BestScore::KeyFor(game->gameType), -1), c.stored);
    EXPECT_EQ(currentLabel->text, c.current);
    EXPECT_EQ(endLabel->text, c.end);
    EXPECT_EQ(Balance(), c.reward);
    EXPECT_FALSE(game->isStart);
    EXPECT_FALSE(cars[0]->activeSelf());
    EXPECT_FALSE(dummy->activeSelf());
    EXPECT_TRUE(endScreen->activeSelf());
    EXPECT_FALSE(gameScreen->activeSelf());
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
}

// The rewards follow each mode's own unit: 3 items × 500 = 1500, one unit for each whole metre of
// the 12, and 100 for each checkpoint. None stores nothing and pays nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Result,
    ::testing::Values(
        ResultCase{GameType::CollectedItem, ScoreType::BestScore, 3, "3", "SCORE: 3", 1500},
        ResultCase{GameType::LimitedFuel, ScoreType::BestScore, 12, "12", "SCORE: 12", 12},
        // One checkpoint of three passed: 100; the time counts whole seconds.
        ResultCase{GameType::Checkpoints, ScoreType::BestTime, 1, "", "Your time: 00:01", 100},
        ResultCase{GameType::None, ScoreType::BestScore, -1, "", "", 0}));

TEST_F(Controller, AHugeRewardIsHeldAtTheTopOfTheRangeInsteadOfWrapping) {
    game->isIncraseTimer = true;
    Start(GameType::CollectedItem);
    // 2147483647 / 100 = 21474836, and 500 times that is about 10.7 billion, five times the int
    // range. The reward is cut to the maximum, but the record keeps the true count.
    game->countPickUpItems = std::numeric_limits<int>::max() / 100;  // × 500 does not fit
    game->GameOver();
    EXPECT_EQ(Balance(), std::numeric_limits<int>::max());
    EXPECT_EQ(SettingsStore::GetInt(BestScore::KeyFor(game->gameType), -1),
              std::numeric_limits<int>::max() / 100);
}

// Uses the mode without rules of its own, to show that the speed display does not depend on fuel,
// items or checkpoints.
TEST_F(Controller, SpeedAndGearReachTheDisplayInEveryMode) {
    Start(GameType::None);
    Driver(*cars[0]).Hold(10);
    Frames(2, 0.25f);
    EXPECT_EQ(game->carSpeed, 10);
    // Gears count from 0 in the controller and from 1 on the display. A negative speed shows R
    // instead of a number.
    EXPECT_EQ(game->carGear, 1);  // second gear: 6..12 m/s
    EXPECT_EQ(hud->gearLabel->text, "2");
    Driver(*cars[0]).Hold(-3);
    engine.Frame(0.25f);
    EXPECT_EQ(game->carSpeed, -3);
    EXPECT_EQ(hud->gearLabel->text, "R");
}

class CameraSwitch : public Controller, public ::testing::WithParamInterface<SpaceType> {};

// In 3D there is no interior to show (`carInside` is empty), yet the two cameras still have to
// change places. Only the expectation on the view differs between the two cases.
TEST_P(CameraSwitch, AlternatesTheViewsEvenWithoutAnInterior) {
    const bool interior = GetParam() == SpaceType::space2D;
    game->spaceType = GetParam();
    // Card 1 makes the test look at views[1], so an interior taken from the index of the driven
    // car, which is 0 in 2D, would be caught.
    Start(GameType::None, 1);
    game->ChengeCameraState();
    EXPECT_TRUE(game->cameraIsInside);
    EXPECT_FALSE(outside->object().activeSelf());
    EXPECT_TRUE(inside->object().activeSelf());
    EXPECT_EQ(views[1]->activeSelf(), interior);
    game->ChengeCameraState();
    EXPECT_FALSE(game->cameraIsInside);
    EXPECT_TRUE(outside->object().activeSelf());
    EXPECT_FALSE(inside->object().activeSelf());
    // Back outside, the 2D interior is hidden too, although Open had shown it at the start.
    EXPECT_FALSE(views[1]->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Spaces, CameraSwitch,
                         ::testing::Values(SpaceType::space2D, SpaceType::space3D));

TEST_F(Controller, ResetCarLevelsTheDrivenCarAndCloseHidesTheWorld) {
    Start(GameType::CollectedItem);
    SceneObject& car = *cars[0];
    // Pitch 20 and roll 10 must go while the yaw of 90 stays; a yaw other than zero tells
    // levelling from a full reset of the rotation.
    car.placement().SetEulerAngles({20, 90, 10});
    Driver(car).Hold(7);
    // Remembered because a car reset must not give the player a fresh clock or end the game.
    const float clock = game->clockSeconds();
    game->ResetCar();
    EXPECT_EQ(game->carController->currentSpeed(), 0);
    // Level on its heading: up is up, forward still +x (a yaw of 90 degrees).
    EXPECT_NEAR(Distance(car.placement().up(), Vector3::Up()), 0, 1e-4f);
    EXPECT_NEAR(Distance(car.placement().forward(), {1, 0, 0}), 0, 1e-4f);
    EXPECT_EQ(game->clockSeconds(), clock);
    EXPECT_TRUE(game->isStart);
    // Close hides the world but does not end the game: no GameOver runs, and isStart stays true.
    game->Close();
    EXPECT_FALSE(world->activeSelf());
    EXPECT_TRUE(game->isStart);
}

}  // namespace
