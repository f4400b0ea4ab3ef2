// The end of a game reports the scene's achievements through the games-services client: the
// first game, the mode's score threshold and, in the checkpoint mode, every checkpoint passed.
#include "scores/game_achievements.h"

#include <gtest/gtest.h>

#include "packages/games_services/local_games_services.h"
#include "tests/game/controller/game_scene.h"

using namespace korvel;
using namespace korvel::test_support;

namespace {

class GameEndAchievements : public GameScene {
  protected:
    void SetUp() override {
        GameScene::SetUp();
        GamesServices::SetClient(&client);
        client.settings.achievements = {
            {"first", "First", ""}, {"score", "Score", ""}, {"all", "All", ""}};
        client.settings.signInFrames = 1;
        client.AuthenticateLocalUser({});
        achievements =
            &engine.scene().CreateObject("Achievements").AddComponent<GameAchievements>();
        // These ids must match the ones given to the client above, since Unlocked() asks the
        // client for the same strings.
        achievements->firstGameID = "first";
        achievements->scoreID = "score";
        achievements->allCheckpointsID = "all";
    }
    void TearDown() override {
        // The client is a member of this fixture, so the global pointer is cleared before the
        // fixture is destroyed.
        GamesServices::SetClient(nullptr);
        GameScene::TearDown();
    }
    // A failed ASSERT here leaves only this helper: Open is skipped, but the calling test carries
    // on.
    void Start(GameType type) {
        game->gameType = type;
        game->isIncraseTimer = type == GameType::Checkpoints;
        game->timeToGameOver = 100;
        engine.Frame(0.25f);  // also completes the sign-in
        ASSERT_TRUE(client.localUserAuthenticated());
        game->Open(0);
    }
    // The order is first game, score, all checkpoints, and the expected vectors below rely on it.
    std::vector<bool> Unlocked() {
        return {client.IsUnlocked("first"), client.IsUnlocked("score"), client.IsUnlocked("all")};
    }

    LocalGamesServices client;
    GameAchievements* achievements = nullptr;
};

TEST_F(GameEndAchievements, ACountUnlocksTheScoreFromTheThresholdOn) {
    achievements->scoreThreshold = 5;
    // Both games share one client that is not reset between them, so the count below the threshold
    // goes first: 4 leaves the score locked, then 5 meets it.
    for (int count : {4, 5}) {
        Start(GameType::CollectedItem);
        game->countPickUpItems = count;
        game->GameOver();
        EXPECT_EQ(Unlocked(), (std::vector<bool>{true, count >= 5, false})) << count;
    }
}

TEST_F(GameEndAchievements, EveryCheckpointInTimeUnlocksAllThree) {
    // Here the score is a time to stay within: a single 0.25 s frame runs after Open, far below
    // 60.
    achievements->scoreThreshold = 60;  // seconds
    Start(GameType::Checkpoints);
    engine.Frame(0.25f);
    for (SceneObject* cp : checkpoints) game->NextCheckpoint(cp);  // the last one ends the game
    EXPECT_FALSE(game->isStart);
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true, true, true}));
}

TEST_F(GameEndAchievements, WithoutSignInNothingIsUnlocked) {
    Start(GameType::CollectedItem);
    // Signing out has to follow Start, which asserts that the user is signed in.
    client.SignOut();
    game->GameOver();
    EXPECT_EQ(Unlocked(), (std::vector<bool>{false, false, false}));
}

}  // namespace
