// The local games-services backend for desktop and tests. Sign-in completes a set number of
// frames later with the outcome its settings name; scores and achievements are kept per
// player in the data folder's "games_services.json" (local_services_data.h); the leaderboard
// and achievements screens are overlays drawn over the game (games_services_screen.h) that
// take the window's taps while open. It joins the frame through a surviving scene object and
// an input guard that it adds to the engine when it first needs them; it must outlive that
// engine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/enum_names.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "packages/games_services/games_services_client.h"
#include "packages/games_services/local_services_data.h"

namespace korvel {

struct AchievementInfo {
    std::string id;
    std::string title;
    std::string description;
};

struct LocalGamesServicesSettings {
    bool signInSucceeds = true;
    int signInFrames = 30;  // frames from the request to the completion, at least 1
    std::string playerName = "Player";
    std::vector<AchievementInfo> achievements;  // the catalogue the screen lists
};

enum class ServicesScreen { None, Leaderboard, Achievements };
KORVEL_ENUM_NAMES(ServicesScreen, "None", "Leaderboard", "Achievements");

class LocalGamesServices final : public GamesServicesClient {
  public:
    // The process's own instance, the default client of GamesServices::Client().
    static LocalGamesServices& Default();

    LocalGamesServicesSettings settings;

    // ---- the client ----
    void SetDebugLogs(bool enabled) override { debugLogs_ = enabled; }
    void Initialize(const ClientConfiguration& configuration) override;
    void SetDefaultLeaderboardForUI(const std::string& leaderboardID) override;
    void SignOut() override;
    bool localUserAuthenticated() const override { return signedIn_; }
    void AuthenticateLocalUser(CompletionCallback done) override;
    void ReportScore(std::int64_t score, const std::string& leaderboardID,
                     CompletionCallback done) override;
    void UnlockAchievement(const std::string& achievementID, CompletionCallback done) override;
    void ShowLeaderboardUI() override;
    void ShowAchievementsUI() override;

    // Once per frame (from the screen component): completes the sign-ins that are due.
    void Tick(std::int64_t frame);

    // ---- what the screens show ----
    ServicesScreen openScreen() const { return screen_; }
    void CloseScreen() { screen_ = ServicesScreen::None; }
    const std::string& defaultLeaderboard() const { return defaultLeaderboard_; }
    std::vector<LeaderboardEntry> Leaderboard();
    bool IsUnlocked(const std::string& achievementID);
    bool initialized() const { return initialized_; }
    bool debugLogs() const { return debugLogs_; }
    std::size_t pendingSignIns() const { return pending_.size(); }

  private:
    struct PendingSignIn {
        std::int64_t dueFrame;
        CompletionCallback done;
    };
    void EnsureFrameHook();
    void Debug(const std::string& line) const;
    // The stored data, read again whenever the data folder in use changes.
    LocalServicesData& Data();
    // Applies `change` to the stored data and saves it when it changed anything; a failed save
    // is logged ("cannot save the <what>"), undone and answered with false.
    bool Change(const std::function<bool(LocalServicesData&)>& change, const char* what);

    bool debugLogs_ = false;
    bool initialized_ = false;
    bool signedIn_ = false;
    std::string defaultLeaderboard_;
    ServicesScreen screen_ = ServicesScreen::None;
    std::vector<PendingSignIn> pending_;
    bool loaded_ = false;
    std::filesystem::path dataFile_;
    LocalServicesData data_;
    Ref<SceneObject> hook_;
};

}  // namespace korvel
