// The local games-services backend: sign-in on a later frame with either outcome, scores and
// achievements kept per player in the data folder, and the screens it draws over the game.
#include "packages/games_services/local_games_services.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/component_api.h"
#include "engine/gui/headless_gui.h"
#include "engine/render/render_install.h"
#include "engine/scene/engine_system.h"
#include "engine/settings/settings_store.h"
#include "packages/games_services/games_services_screen.h"
#include "tests/engine/settings/temp_folder.h"

namespace korvel {
namespace {

class LocalServices : public ::testing::Test {
  protected:
    // The folder is set before any test body runs, because the client keeps games_services.json in
    // whatever folder the settings store names at the time.
    void SetUp() override {
        SettingsStore::SetFolder(data.path());
        InstallRendering(engine, render, true);
        // The sign-in test counts frames against this 3: after two frames the request must still
        // be pending, after four it must be finished.
        client.settings.signInFrames = 3;
    }
    // Runs before the members are destroyed, so the store has let go of the temporary folder by
    // the time that folder goes away.
    void TearDown() override { SettingsStore::SetFolder({}); }

    HeadlessGui& gui() { return static_cast<HeadlessGui&>(*render.gui); }
    // The events go into the first of the n frames only; the later ones get an empty list, so one
    // click is not repeated n times.
    void Frames(int n, std::vector<InputEvent> events = {}) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0f / 60, i == 0 ? events : std::vector<InputEvent>{});
    }
    // A left click at a GUI point (top left origin) in the next frame.
    void ClickAt(Vector2 p) {
        InputEvent down;
        down.type = InputEvent::Type::MouseDown;
        // GUI points count y down from the top, input events count it up from the bottom. On a 720
        // high screen, GUI y 100 becomes event y 620.
        down.position = {p.x, gui().ScreenSize().y - p.y};
        InputEvent up = down;
        up.type = InputEvent::Type::MouseUp;
        // Press and release go into separate frames, so the GUI draws a pass with the button held
        // before it sees the release.
        Frames(1, {down});
        Frames(1, {up});
    }
    void SignIn() {
        client.AuthenticateLocalUser({});
        // One frame more than the setting asks for, so the sign-in is surely over. A failing
        // ASSERT in here leaves this helper only; the calling test goes on.
        Frames(client.settings.signInFrames + 1);
        ASSERT_TRUE(client.localUserAuthenticated());
    }
    std::vector<std::string> Labels() { return gui().Texts(GuiRecord::Kind::Label); }
    // Compares whole labels, not parts of them: "UNLOCKED" on the screen does not count as
    // "LOCKED".
    bool Shows(const std::string& text) {
        auto l = Labels();
        return std::find(l.begin(), l.end(), text) != l.end();
    }

    // Members are destroyed from the bottom up: the engine first, then the render services it was
    // given, then the client, and the folder last.
    test_support::TempFolder data;
    LocalGamesServices client;  // outlives the engine, whose screen object points to it
    RenderServices render;
    Engine engine;
};

TEST_F(LocalServices, SignInCompletesOnALaterFrameWithTheOutcomeOfTheSettings) {
    for (bool succeeds : {true, false}) {
        client.settings.signInSucceeds = succeeds;
        // The first pass ends signed in, so the second has to sign out before a failing sign-in
        // can show that it leaves the user signed out.
        client.SignOut();
        std::vector<bool> outcomes;
        client.AuthenticateLocalUser([&](bool ok) { outcomes.push_back(ok); });
        // Two of the three frames: neither the callback nor the signed-in state may change early.
        // The next two bring the total to four.
        Frames(2);
        EXPECT_TRUE(outcomes.empty()) << "completed before its frame";
        EXPECT_FALSE(client.localUserAuthenticated());
        Frames(2);
        // Comparing the whole list also catches a callback that runs twice.
        EXPECT_EQ(outcomes, std::vector<bool>{succeeds});
        EXPECT_EQ(client.localUserAuthenticated(), succeeds);
        EXPECT_EQ(client.pendingSignIns(), 0u);
    }
    // The frame hook survives scene loads: one object, marked so.
    SceneObject* hook = engine.scene().FindByName("GamesServices");
    ASSERT_NE(hook, nullptr);
    EXPECT_TRUE(hook->survivesLoads());
}

TEST_F(LocalServices, ScoresAreKeptPerPlayerInTheDataFolderAndRankedBestFirst) {
    std::vector<bool> outcomes;
    auto record = [&](bool ok) { outcomes.push_back(ok); };
    client.ReportScore(50, "board", record);  // signed out: refused
    SignIn();
    // Changing the name is enough to switch player: scores go under the name in the settings at
    // the time of the report, with no new sign-in.
    client.settings.playerName = "Ann";
    client.ReportScore(120, "board", record);
    client.ReportScore(80, "board", record);  // lower than Ann's best: accepted, not stored
    client.settings.playerName = "Bob";
    client.ReportScore(300, "board", record);
    client.settings.playerName = "Cid";
    client.ReportScore(120, "board", record);
    client.ReportScore(7, "other", record);
    // One entry for each report, in order: the refused one first, then five accepted. Ann's lower
    // 80 counts as accepted although it leaves her 120 in place.
    EXPECT_EQ(outcomes, (std::vector<bool>{false, true, true, true, true, true}));

    // Read back from the file as a fresh session would.
    LocalServicesData stored = ReadLocalServicesData(data / "games_services.json");
    auto board = stored.Ranked("board");
    // Three rows from four accepted reports, as each player has one row with the best score: Bob
    // 300, Ann 120, Cid 120. The 7 went to the other board.
    ASSERT_EQ(board.size(), 3u);
    EXPECT_EQ(board[0].player, "Bob");
    EXPECT_EQ(board[0].rank, 1);
    EXPECT_EQ(board[1].player, "Ann");
    EXPECT_EQ(board[1].score, 120);
    EXPECT_EQ(board[2].player, "Cid");
    EXPECT_EQ(board[2].rank, 2) << "equal scores rank alike";
    EXPECT_EQ(stored.Ranked("other").size(), 1u);
    EXPECT_EQ(data.Names(), (std::vector<std::string>{"games_services.json"}))
        << "no temporary left";
}

TEST_F(LocalServices, AnUnreadableFileIsKeptAsideAndTheBoardStartsEmpty) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the client looks at the file.
    std::ofstream(data / "games_services.json") << "{ not json";
    // Capturing starts before sign-in, so the error is counted no matter which of the next calls
    // reads the file first. Exactly one is expected, so it is not logged again on each access.
    LogCapture log;
    SignIn();
    client.SetDefaultLeaderboardForUI("board");
    EXPECT_TRUE(client.Leaderboard().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // Saving creates a new file under the usual name; the unreadable one has to remain beside it,
    // which makes two names in the folder.
    client.ReportScore(10, "board", {});
    auto names = data.Names();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "games_services.json");
    // A search limited to position 0 is a test for the beginning of the name; whatever follows the
    // last dash is left open.
    EXPECT_EQ(names[1].rfind("games_services.json.corrupt-", 0), 0u);
    EXPECT_EQ(ReadLocalServicesData(data / "games_services.json").Ranked("board").size(), 1u);
}

TEST_F(LocalServices, AFailedSaveIsReportedAsAFailureAndTheStoredBoardStaysIntact) {
    SignIn();
    client.ReportScore(10, "board", {});
    // The data folder becomes a file: nothing can be written there any more.
    SettingsStore::SetFolder(data / "games_services.json");
    // Starts as true, so the check below fails both when the save claims success and when the
    // callback does not run at all.
    bool outcome = true;
    LogCapture log;
    client.ReportScore(99, "board", [&](bool ok) { outcome = ok; });
    EXPECT_FALSE(outcome);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Games services: cannot save the score: "));
    // The path still leads to the real file, since only the store's folder was changed. It must
    // hold the 10 saved earlier and nothing of the 99.
    auto board = ReadLocalServicesData(data / "games_services.json").Ranked("board");
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].score, 10);
}

TEST_F(LocalServices, AchievementsOfTheCatalogueUnlockOnceSignedIn) {
    client.settings.achievements = {{"a.first", "First", ""}, {"a.score", "Score", ""}};
    bool outcome = true;
    client.UnlockAchievement("a.first", [&](bool ok) { outcome = ok; });
    EXPECT_FALSE(outcome) << "signed out";
    SignIn();
    client.UnlockAchievement("a.first", [&](bool ok) { outcome = ok; });
    EXPECT_TRUE(outcome);
    // An id outside the catalogue is refused even when signed in. The flag is true from the unlock
    // before, so the false can only come from this call.
    client.UnlockAchievement("nope", [&](bool ok) { outcome = ok; });
    EXPECT_FALSE(outcome);
    EXPECT_TRUE(client.IsUnlocked("a.first"));
    EXPECT_FALSE(client.IsUnlocked("a.score"));
    client.settings.playerName = "Other";
    EXPECT_FALSE(client.IsUnlocked("a.first")) << "achievements belong to their player";
}

TEST_F(LocalServices, TheLeaderboardScreenListsTheBoardWithTheOwnRowHighlightedAndCloses) {
    client.ShowLeaderboardUI();
    EXPECT_EQ(client.openScreen(), ServicesScreen::None) << "signed out: no screen";
    SignIn();
    client.SetDefaultLeaderboardForUI("board");
    // The order matters: "Player" comes last and so is the current name when the screen opens,
    // which makes the 60 row, second of three, the own one.
    for (auto [name, score] : {std::pair{"Ann", 40}, {"Bob", 90}, {"Player", 60}}) {
        client.settings.playerName = name;
        client.ReportScore(score, "board", {});
    }
    client.ShowLeaderboardUI();
    // Labels are read from the last GUI pass, so opening the screen shows in them only after a
    // frame has been drawn.
    Frames(1);
    EXPECT_TRUE(Shows("LEADERBOARD"));
    EXPECT_TRUE(Shows("Bob"));
    EXPECT_TRUE(Shows("Player (you)"));
    EXPECT_TRUE(Shows("60"));
    // The own row is the one with the highlight border.
    int borders = 0;
    // The height limit picks out borders the size of a row and leaves out taller frames around
    // larger areas.
    for (const GuiRecord& r : gui().lastPass())
        if (r.kind == GuiRecord::Kind::RectBorder && r.rect.height < 100) ++borders;
    EXPECT_EQ(borders, 1);
    EXPECT_EQ(gui().Find(GuiRecord::Kind::Button, "Up"), nullptr) << "three rows need no scrolling";

    const GuiRecord* close = gui().Find(GuiRecord::Kind::Button, "Close");
    ASSERT_NE(close, nullptr);
    ClickAt(close->rect.center());
    EXPECT_EQ(client.openScreen(), ServicesScreen::None);
    // The screen is closed at once, but the recorded labels belong to the pass before; one more
    // frame replaces them.
    Frames(1);
    EXPECT_FALSE(Shows("LEADERBOARD"));
}

TEST_F(LocalServices, ALongBoardScrollsByItsButtonsAndByDragging) {
    SignIn();
    client.SetDefaultLeaderboardForUI("board");
    LocalServicesData seeded;
    // P1 gets 999 and P40 gets 960, so the ranking follows the numbers in the names and P1 and P40
    // mark the two ends of the list.
    for (int i = 1; i <= 40; ++i) seeded.Report("board", "P" + std::to_string(i), 1000 - i);
    std::string error;
    ASSERT_TRUE(WriteLocalServicesData(data / "games_services.json", seeded, error)) << error;
    SettingsStore::SetFolder({});
    SettingsStore::SetFolder(data.path());  // the file is read again for the new folder

    client.ShowLeaderboardUI();
    Frames(1);
    auto* screen = engine.scene().FindByName("GamesServices")->GetComponent<GamesServicesScreen>();
    // Row count and list position come from the screen's own layout function, so the expectations
    // below follow a change of the layout.
    const auto layout = GamesServicesScreen::LayoutFor(1280, 720, false);
    // The rest of the test needs more rows than fit; with a taller list there would be nothing to
    // scroll.
    ASSERT_LT(layout.visibleRows, 40);
    EXPECT_TRUE(Shows("P1"));
    EXPECT_FALSE(Shows("P40"));
    EXPECT_EQ(gui().Find(GuiRecord::Kind::Button, "Up"), nullptr) << "nothing above the top";

    const GuiRecord* down = gui().Find(GuiRecord::Kind::Button, "Down");
    ASSERT_NE(down, nullptr);
    const Vector2 downAt = down->rect.center();  // the record goes with the next pass
    ClickAt(downAt);
    // With 8 visible rows, for example, the first row goes from 0 to 7, and the row that was at
    // the bottom is now at the top.
    EXPECT_EQ(screen->firstRow, layout.visibleRows - 1) << "a page keeps one row in view";
    EXPECT_NE(gui().Find(GuiRecord::Kind::Button, "Up"), nullptr);
    // More clicks than needed, to run into the end. With 8 visible rows the first row goes 7, 14,
    // 21, 28 and then stops at 32 instead of 35.
    for (int i = 0; i < 10; ++i) ClickAt(downAt);
    Frames(1);
    EXPECT_EQ(screen->firstRow, 40 - layout.visibleRows) << "stops at the last row";
    EXPECT_TRUE(Shows("P40"));

    // Dragging the list down by three rows shows three earlier rows.
    const Vector2 start = layout.list.center();
    InputEvent press;
    press.type = InputEvent::Type::MouseDown;
    press.position = {start.x, 720 - start.y};
    InputEvent move;
    move.type = InputEvent::Type::MouseMove;
    // Adding to the GUI y moves down, hence the subtraction for the event. The extra 1 carries the
    // drag just past three full rows, so rounding cannot turn it into two.
    move.position = {start.x, 720 - (start.y + 3 * layout.rowHeight + 1)};
    InputEvent release = move;
    release.type = InputEvent::Type::MouseUp;
    const int before = screen->firstRow;
    // Each stage gets its own frame, and the release lies where the move ended, so it adds no
    // distance of its own.
    Frames(1, {press});
    Frames(1, {move});
    Frames(1, {release});
    EXPECT_EQ(screen->firstRow, before - 3);
}

TEST_F(LocalServices, AnOpenScreenTakesTheWindowsTapsFromTheGameUnderIt) {
    struct Counter : Component {
        int taps = 0;
        void OnTap() override { ++taps; }
    };
    // Stands for the window: a tap on "Button" every frame.
    struct TappingWindow : EngineSystem {
        void CollectInput(std::vector<InputEvent>& events) override {
            InputEvent tap;
            tap.type = InputEvent::Type::Tap;
            // The name links the tap to the scene object "Button" created below, whose component
            // counts it.
            tap.widget = "Button";
            events.push_back(tap);
        }
    };
    engine.AddSystem(std::make_unique<TappingWindow>());
    Counter& button = engine.scene().CreateObject("Button").AddComponent<Counter>();
    // Signing in runs four frames, each with a tap. The count above zero shows that taps do reach
    // the button while no screen is open.
    SignIn();
    const int before = button.taps;
    EXPECT_GT(before, 0);
    client.ShowLeaderboardUI();
    // Three more taps arrive during these frames and all must be withheld from the button.
    Frames(3);
    EXPECT_EQ(button.taps, before);
    client.CloseScreen();
    Frames(1);
    // Exactly one more: the taps withheld while the screen was open are dropped, not delivered
    // late.
    EXPECT_EQ(button.taps, before + 1);
}

TEST_F(LocalServices, TheAchievementsScreenShowsLockedAndUnlockedStates) {
    client.settings.achievements = {{"a.first", "First drive", "Finish a game"},
                                    {"a.far", "Long way", "Drive 1000 m"}};
    SignIn();
    client.UnlockAchievement("a.first", {});
    client.ShowAchievementsUI();
    Frames(1);
    EXPECT_TRUE(Shows("ACHIEVEMENTS"));
    // The total comes from the catalogue in the settings, the first number from what this player
    // has unlocked.
    EXPECT_TRUE(Shows("1 of 2 unlocked"));
    EXPECT_TRUE(Shows("First drive"));
    EXPECT_TRUE(Shows("UNLOCKED"));
    EXPECT_TRUE(Shows("LOCKED"));
    client.SignOut();
    Frames(1);
    EXPECT_FALSE(Shows("ACHIEVEMENTS")) << "signing out closes the screen";
}

}  // namespace
}  // namespace korvel
