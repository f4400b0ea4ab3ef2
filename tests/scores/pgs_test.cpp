// PGS on the local games-services backend: sign-in on demand and its warnings, the screens
// that open only once signed in, the posting rules, the sign-in event and the leaderboard
// button.
#include "scores/pgs.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/component_api.h"
#include "engine/settings/settings_store.h"
#include "packages/games_services/local_games_services.h"
#include "scores/gpgs_ids.h"
#include "scores/show_leaderboard_on_click.h"
#include "scores/sign_in_status_label.h"
#include "tests/engine/settings/temp_folder.h"

namespace korvel {
namespace {

// The settings folder, the active Social and the games-services client are process-wide, so the
// fixture points them at its own members before each test and detaches them afterwards. Without
// that, a sign-in from one test would leave a pointer to a dead client for the next.
class PlayGames : public ::testing::Test {
  protected:
    void SetUp() override {
        SettingsStore::SetFolder(data.path());
        Social::SetActive(nullptr);
        GamesServices::SetClient(&client);
        // A delay of two frames keeps a sign-in pending long enough to be observed: after
        // Frames(1) it is still under way, after Frames(3) it has finished.
        client.settings.signInFrames = 2;
    }
    void TearDown() override {
        // This runs before the members are destroyed, so no global still points at `client` when
        // its destructor runs.
        GamesServices::SetClient(nullptr);
        Social::SetActive(nullptr);
        SettingsStore::SetFolder({});
    }
    PGS& MakePGS(bool survive = false, const std::string& name = "PGS") {
        SceneObject& o = engine.scene().CreateObject(name);
        // The fields are the scene's: set before the component comes alive.
        auto made = std::make_unique<PGS>();
        made->leaderboardID = "board";
        made->dntDestroyOnLoad = survive;
        // The object takes ownership through the moved pointer, and the cast turns the returned
        // base reference back into a PGS. The reference is good for as long as the object lives,
        // which matters in tests that destroy it.
        return static_cast<PGS&>(o.Attach(std::move(made)));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    // A failed ASSERT here leaves this helper but not the calling test, which then goes on with a
    // signed-out PGS.
    void SignedIn(PGS& p) {
        p.Authenticate();
        Frames(3);
        ASSERT_TRUE(p.Authenticated());
    }

    test_support::TempFolder data;
    LocalGamesServices client;  // outlives the engine
    Engine engine;
    LogCapture log;
};

TEST_F(PlayGames, ASuccessfulSignInSetsTheClientUpLogsAndRaisesTheEvent) {
    PGS& p = MakePGS();
    p.playGamesDebugLogsEnabled = true;
    int raised = 0;
    // OnAuthenticate is static while the lambda holds a reference to a local, so the token has to
    // be removed before the test returns. A later sign-in would otherwise write to a dead
    // `raised`.
    auto token = PGS::OnAuthenticate.Add([&] { ++raised; });
    EXPECT_EQ(p.AuthProgressMessage(), "Sign in to post scores.");
    EXPECT_FALSE(p.Authenticated());

    p.Authenticate();
    EXPECT_TRUE(p.Authenticating());
    EXPECT_TRUE(client.initialized());
    EXPECT_TRUE(client.debugLogs());
    EXPECT_EQ(Social::Active(), &client);
    EXPECT_EQ(client.defaultLeaderboard(), "board");
    // A second request while the first is under way changes nothing.
    p.Authenticate();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Ignoring repeated call to Authenticate()."));
    // The warning alone would not prove that the second request was dropped; one pending sign-in
    // shows that nothing was queued behind the first.
    EXPECT_EQ(client.pendingSignIns(), 1u);

    Frames(3);
    EXPECT_FALSE(p.Authenticating());
    EXPECT_TRUE(p.Authenticated());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Login successful!"));
    EXPECT_EQ(raised, 1);
    // Signed in: asking again is a repeated call too.
    log.Clear();
    p.Authenticate();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    PGS::OnAuthenticate.Remove(token);
}

// The failed attempt has to clear the authenticating state, or the second Authenticate() would be
// refused as a repeated call. The event stays at 0 after the failure and reaches 1 with the
// success.
TEST_F(PlayGames, AFailedSignInWarnsLeavesThePlayerSignedOutAndMayBeTriedAgain) {
    client.settings.signInSucceeds = false;
    PGS& p = MakePGS();
    int raised = 0;
    auto token = PGS::OnAuthenticate.Add([&] { ++raised; });
    p.Authenticate();
    Frames(3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Failed to sign in with Google Play Games."));
    EXPECT_FALSE(p.Authenticating());
    EXPECT_FALSE(p.Authenticated());
    EXPECT_EQ(raised, 0);
    client.settings.signInSucceeds = true;
    p.Authenticate();
    Frames(3);
    EXPECT_TRUE(p.Authenticated());
    EXPECT_EQ(raised, 1);
    PGS::OnAuthenticate.Remove(token);
}

TEST_F(PlayGames, TheFirstRequestForAScreenSignsInAndALaterOneOpensIt) {
    PGS& p = MakePGS();
    // Signed out, the call spends itself on starting the sign-in. The wish for a screen is not
    // remembered, so after the sign-in completes no screen is open until the player asks again.
    p.ShowLeaderboardUI();
    EXPECT_TRUE(p.Authenticating());
    EXPECT_EQ(client.openScreen(), ServicesScreen::None);
    p.ShowAchievementsUI();  // still signing in: the warning, no screen
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Ignoring repeated call to Authenticate()."));
    Frames(3);
    EXPECT_EQ(client.openScreen(), ServicesScreen::None);
    p.ShowLeaderboardUI();
    EXPECT_EQ(client.openScreen(), ServicesScreen::Leaderboard);
    p.ShowAchievementsUI();
    EXPECT_EQ(client.openScreen(), ServicesScreen::Achievements);
    p.SignOut();
    EXPECT_FALSE(p.Authenticated());
}

TEST_F(PlayGames, PostingSendsOnlyHigherScoresWhileSignedIn) {
    PGS& p = MakePGS();
    p.PostToLeaderboard(120);
    // One message serves both reasons for refusing. Here the cause is auth = False; the printed
    // comparison 120 <= 0 merely shows the score beside the highest posted one, still 0.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Not reporting score, auth = False 120 <= 0"));
    SignedIn(p);
    client.SetDefaultLeaderboardForUI("board");
    // The highest posted score starts at 0 and a post must exceed it, so 0 fails as 0 <= 0 and -5
    // as -5 <= 0, even while signed in.
    for (int score : {0, -5}) {
        log.Clear();
        p.PostToLeaderboard(score);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Not reporting score, auth = True " +
                                                        std::to_string(score) + " <= 0"));
    }
    EXPECT_TRUE(client.Leaderboard().empty());
    p.PostToLeaderboard(100);
    log.Clear();
    // Equal is not higher: the first 100 raised the mark to 100, so this one is refused and the
    // board keeps its single entry.
    p.PostToLeaderboard(100);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Not reporting score, auth = True 100 <= 100"));
    ASSERT_EQ(client.Leaderboard().size(), 1u);
    EXPECT_EQ(client.Leaderboard()[0].score, 100);
    EXPECT_EQ(p.highestPostedScore(), 100);
    p.SignOut();
    EXPECT_EQ(p.highestPostedScore(), 100) << "signing out keeps the highest posted score";
}

TEST_F(PlayGames, AFailedReportDoesNotBlockTheSameScoreLater) {
    PGS& p = MakePGS();
    SignedIn(p);
    // The settings folder is set to a path that the next line creates as a plain file, so no file
    // can be written beneath it and the report fails.
    SettingsStore::SetFolder(data / "not-a-folder");
    std::ofstream(data / "not-a-folder") << "x";  // the board cannot be written
    p.PostToLeaderboard(50);
    EXPECT_EQ(p.highestPostedScore(), 0);
    SettingsStore::SetFolder(data.path());
    log.Clear();
    p.PostToLeaderboard(50);
    // Had the failed attempt raised the mark to 50, this second post would be refused with 50 <=
    // 50. No warning together with a mark of 50 shows that the mark moves only after a successful
    // report.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(p.highestPostedScore(), 50);
}

TEST_F(PlayGames, ASignInCompletingAfterItsObjectIsGoneStillLogsAndRaises) {
    PGS& p = MakePGS();
    int raised = 0;
    auto token = PGS::OnAuthenticate.Add([&] { ++raised; });
    p.Authenticate();
    // The component dies with the sign-in still pending, so its completion must not touch it. From
    // here `p` dangles, and the test looks only at the log and the counter.
    engine.scene().DestroyAtOnce(p.object());
    Frames(3);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Login successful!"));
    EXPECT_EQ(raised, 1);
    PGS::OnAuthenticate.Remove(token);
}

TEST_F(PlayGames, TheSurvivingCopyIsTheFirstOneAndLaterCopiesRemoveThemselves) {
    PGS& first = MakePGS(true, "First");
    PGS& second = MakePGS(true, "Second");
    EXPECT_EQ(PGS::Instance.get(), &first);
    EXPECT_TRUE(first.object().survivesLoads());
    // The extra copy is gone once a frame has passed, and `second` must not be used after that.
    Frames(1);
    EXPECT_EQ(engine.scene().FindByName("Second"), nullptr);
    (void)second;
    // Without the keep-alive flag the last one created is the instance.
    PGS& local = MakePGS(false, "Local");
    EXPECT_EQ(PGS::Instance.get(), &local);
}

TEST_F(PlayGames, TheLeaderboardButtonUsesTheLivePGSAndDoesNothingWithout) {
    // Instance is static, so it is emptied here to make the case without a PGS independent of
    // whatever ran before.
    PGS::Instance = nullptr;
    SceneObject& button = engine.scene().CreateObject("LeaderboardButton");
    button.AddComponent<ShowLeaderboardOnClick>();
    InputEvent tap;
    tap.type = InputEvent::Type::Tap;
    tap.widget = "LeaderboardButton";
    engine.Frame(1.0f / 60, {tap});
    EXPECT_EQ(client.pendingSignIns(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    PGS& p = MakePGS();
    // The button was created before this PGS and still reaches it, so the instance is looked up at
    // the tap and not when the button starts. This tap signs in; the one after the sign-in opens
    // the board.
    engine.Frame(1.0f / 60, {tap});
    EXPECT_TRUE(p.Authenticating());
    Frames(3);
    engine.Frame(1.0f / 60, {tap});
    EXPECT_EQ(client.openScreen(), ServicesScreen::Leaderboard);
    EXPECT_FALSE(GPGSIds::leaderboard_parvo.empty());
}

TEST_F(PlayGames, TheStatusLabelFollowsTheSignIn) {
    SceneObject& o = engine.scene().CreateObject("Status");
    SignInStatusLabel& status = o.AddComponent<SignInStatusLabel>();
    status.label = &o.AddComponent<TextLabel>();
    PGS::Instance = nullptr;
    Frames(1);
    EXPECT_EQ(status.label->text, "Sign in to post scores.");
    PGS& p = MakePGS();
    p.Authenticate();
    // One frame of the two-frame sign-in has passed, so the label is caught in its middle state.
    // Three more frames complete it.
    Frames(1);
    EXPECT_EQ(status.label->text, "Signing in...");
    Frames(3);
    EXPECT_EQ(status.label->text, "Signed in");
    p.SignOut();
    Frames(1);
    EXPECT_EQ(status.label->text, "Sign in to post scores.");
}

TEST(AuthenticateEventTest, SubscribersOnSeveralThreadsAreNeverLost) {
    AuthenticateEvent event;
    constexpr int kThreads = 8, kEach = 200;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    // Each thread adds kEach subscriptions, removes every other one again, and keeps the rest.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            std::vector<AuthenticateEvent::Token> mine;
            for (int i = 0; i < kEach; ++i) mine.push_back(event.Add([&] { ++calls; }));
            // Removals run while other threads are still adding. Each thread gives back indices 0,
            // 2, up to 198, which is 100 of its 200, so 8 threads leave 800 subscribers and one
            // Raise makes 800 calls.
            for (int i = 0; i < kEach; i += 2) event.Remove(mine[static_cast<std::size_t>(i)]);
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(event.subscriberCount(), static_cast<std::size_t>(kThreads * kEach / 2));
    event.Raise();
    EXPECT_EQ(calls.load(), kThreads * kEach / 2);
    event.Remove(123456789);  // unknown: nothing changes
    EXPECT_EQ(event.subscriberCount(), static_cast<std::size_t>(kThreads * kEach / 2));
}

}  // namespace
}  // namespace korvel
