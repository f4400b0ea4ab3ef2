/*
 * Plays a games service inside the process. Sign-ins wait in a queue until Tick reaches their
 * frame, while score reports and unlocks finish, callback included, before the call returns.
 * Stored data is loaded through Data() and altered through Change(), which saves it or rolls it
 * back. EnsureFrameHook puts the screen component, which drives Tick, and the tap filter into the
 * current engine. Reports, unlocks and opening a screen take effect only while signed in.
 */
#include "packages/games_services/local_games_services.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/engine.h"
#include "engine/scene/engine_system.h"
#include "packages/games_services/games_services_screen.h"

namespace korvel {

namespace {

// While a screen is open it stands over the game, as the platform's own screens do: taps on
// the game's widgets from the window are dropped. (Scripted taps, added after the systems'
// own events, still arrive.)
class ScreenInputGuard final : public EngineSystem {
  public:
    explicit ScreenInputGuard(const LocalGamesServices& client) : client_(&client) {}
    void CollectInput(std::vector<InputEvent>& events) override {
        if (client_->openScreen() == ServicesScreen::None) return;
        std::erase_if(events, [](const InputEvent& e) { return e.type == InputEvent::Type::Tap; });
    }

  private:
    const LocalGamesServices* client_;
};

}  // namespace

LocalGamesServices& LocalGamesServices::Default() {
    static LocalGamesServices instance;
    return instance;
}

void LocalGamesServices::Debug(const std::string& line) const {
    if (debugLogs_) Log::Info("Games services: " + line);
}

void LocalGamesServices::Initialize(const ClientConfiguration&) {
    initialized_ = true;
    Debug("initialised");
}

void LocalGamesServices::SetDefaultLeaderboardForUI(const std::string& leaderboardID) {
    defaultLeaderboard_ = leaderboardID;
}

void LocalGamesServices::SignOut() {
    signedIn_ = false;
    // Screens open only for a signed-in user, so signing out closes the one that is open.
    screen_ = ServicesScreen::None;
    Debug("signed out");
}

void LocalGamesServices::AuthenticateLocalUser(CompletionCallback done) {
    EnsureFrameHook();
    // At least one frame ahead, so `done` does not run inside this call: a request in frame 100
    // with signInFrames 0 is due in frame 101.
    pending_.push_back({Time::frameCount() + std::max(settings.signInFrames, 1), std::move(done)});
    Debug("signing in " + settings.playerName);
}

void LocalGamesServices::Tick(std::int64_t frame) {
    // Callbacks may start another sign-in, so the due ones are taken out first.
    std::vector<PendingSignIn> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Compares with <= so that a sign-in still completes when its exact frame was not ticked.
        // Due entries keep the order of their requests.
        if (it->dueFrame <= frame) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (PendingSignIn& p : due) {
        // The outcome is read at completion, not at the request. It is stored before the callback
        // runs, so the callback can report a score or open a screen at once.
        signedIn_ = settings.signInSucceeds;
        Debug(signedIn_ ? "signed in" : "sign-in failed");
        if (p.done) p.done(signedIn_);
    }
}

LocalServicesData& LocalGamesServices::Data() {
    std::filesystem::path file = LocalServicesFile();
    // The file is read on first use and again when its path changes; otherwise the copy in memory
    // answers.
    if (!loaded_ || file != dataFile_) {
        data_ = ReadLocalServicesData(file);
        dataFile_ = file;
        loaded_ = true;
    }
    return data_;
}

bool LocalGamesServices::Change(const std::function<bool(LocalServicesData&)>& change,
                                const char* what) {
    // Data() must run first: it loads `data_` and sets `dataFile_`, both used directly below. The
    // copy is what a failed save restores.
    LocalServicesData before = Data();
    // No change counts as success without a write: reporting 300 when the best is 500 answers
    // true.
    if (!change(data_)) return true;  // nothing new to keep
    std::string error;
    if (WriteLocalServicesData(dataFile_, data_, error)) return true;
    data_ = std::move(before);
    Log::Error(std::string("Games services: cannot save the ") + what + ": " + error);
    return false;
}

void LocalGamesServices::ReportScore(std::int64_t score, const std::string& leaderboardID,
                                     CompletionCallback done) {
    bool ok = false;
    if (!signedIn_) {
        Debug("score not reported: not signed in");
    } else if (leaderboardID.empty()) {
        Log::Warning("Games services: a score was reported to no leaderboard");
    } else {
        ok = Change(
            [&](LocalServicesData& d) {
                return d.Report(leaderboardID, settings.playerName, score);
            },
            "score");
        if (ok) Debug("reported " + std::to_string(score) + " to " + leaderboardID);
    }
    // Reached on every path, so a refused report also gets its callback, with false.
    if (done) done(ok);
}

void LocalGamesServices::UnlockAchievement(const std::string& achievementID,
                                           CompletionCallback done) {
    const bool known = std::any_of(settings.achievements.begin(), settings.achievements.end(),
                                   [&](const AchievementInfo& a) { return a.id == achievementID; });
    bool ok = false;
    if (!signedIn_) {
        Debug("achievement not unlocked: not signed in");
    } else if (!known) {
        Log::Warning("Games services: no achievement \"" + achievementID + "\"");
    } else {
        ok = Change(
            [&](LocalServicesData& d) {
                // `second` is false for an id already unlocked, so a repeated unlock saves nothing
                // and still succeeds.
                return d.achievements[settings.playerName].insert(achievementID).second;
            },
            "achievement");
        if (ok) Debug("unlocked " + achievementID);
    }
    if (done) done(ok);
}

void LocalGamesServices::ShowLeaderboardUI() {
    if (!signedIn_) return;
    // Called here as well as at sign-in, because the engine may have been replaced since then
    // while the client stayed signed in.
    EnsureFrameHook();
    screen_ = ServicesScreen::Leaderboard;
}

void LocalGamesServices::ShowAchievementsUI() {
    if (!signedIn_) return;
    EnsureFrameHook();
    screen_ = ServicesScreen::Achievements;
}

std::vector<LeaderboardEntry> LocalGamesServices::Leaderboard() {
    return Data().Ranked(defaultLeaderboard_);
}

bool LocalGamesServices::IsUnlocked(const std::string& achievementID) {
    const auto& all = Data().achievements;
    // Looks up with find, since operator[] would add an empty entry for the player to the stored
    // data.
    auto it = all.find(settings.playerName);
    return it != all.end() && it->second.count(achievementID) > 0;
}

void LocalGamesServices::EnsureFrameHook() {
    // Without a current engine nothing is added, and the next call tries again.
    if (hook_ || !Engine::HasCurrent()) return;
    Scene& scene = Engine::Current().scene();
    SceneObject& o = scene.CreateObject("GamesServices");
    // A scene load must not remove the object, since its component is what ticks the pending
    // sign-ins.
    o.MarkSurviveLoads();
    o.AddComponent<GamesServicesScreen>().client = this;
    hook_ = &o;
    // The hook object lives as long as its engine, so a new hook means a new engine.
    Engine::Current().AddSystem(std::make_unique<ScreenInputGuard>(*this));
}

}  // namespace korvel
