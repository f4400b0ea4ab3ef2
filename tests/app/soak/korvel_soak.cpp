// Soak: plays each driving scene headless for a long stretch of game time (start tapped,
// throttle held, traffic, items and props running) and checks what a long run wears down:
// resident memory after warm-up, placements (no NaN, none beyond 10^6 units) and frame time.
//   korvel_soak SECONDS [SCENE...]     (default scenes: the driving scenes)
// Prints one line of figures per scene; exits 1 when a scene fails a check.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/headless_game.h"
#include "tests/resident_memory.h"
#include "world/traffic_bot.h"

using namespace korvel;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // ASan holds freed memory in quarantine: RSS says little
#else
constexpr bool kSanitized = false;
#endif

struct Figures {
    long rssWarm = 0, rssEnd = 0;
    double frameMsEarly = 0, frameMsLate = 0;
    long long frames = 0;
    int badPlacements = 0;
    float farthest = 0;
    int errors = 0;
    int restarts = 0;
    int botResets = 0;  // times a bot was put back on its route (off it, turned over, stuck)
    int bots = 0;       // bots alive at the end
    std::string firstError;
};

constexpr long long kRestartFrames = 90 * 60;  // 90 s of game time at 60 frames a second

int BotResets() {
    int resets = 0;
    for (const Ref<TrafficBot>& bot : TrafficBot::Live())
        if (bot) resets += bot->resets;
    return resets;
}

Figures Soak(const std::string& name, double seconds) {
    constexpr float dt = 1.0f / 60.0f;
    Figures f;
    LogCapture log;
    testing::HeadlessGame game;
    Engine& engine = game.engine;
    if (auto error = game.Load(name)) {
        std::printf("  %s: %s\n", name.c_str(), error->c_str());
        f.errors = 1;
        return f;
    }
    f.frames = static_cast<long long>(seconds / dt);
    // Warm-up: the first tenth, and at least the first 30 s (the world scene fills its
    // traffic and props that long), but never more than half the run.
    const long long warmUp = std::min(std::max(f.frames / 10, 30LL * 60), f.frames / 2);
    using Clock = std::chrono::steady_clock;
    Clock::duration early{}, late{};
    const long long sample = std::max<long long>(f.frames / 10, 1);
    for (long long frame = 0; frame < f.frames; ++frame) {
        // A game ends within a few minutes; the player then plays again: the scene is loaded
        // anew every kRestartFrames, so loads and unloads are soaked too.
        if (frame > 0 && frame % kRestartFrames == 0) {
            f.botResets += BotResets();
            if (auto error = game.Load(name)) {
                std::printf("  %s: reload: %s\n", name.c_str(), error->c_str());
                f.errors = 1;
                return f;
            }
            ++f.restarts;
        }
        const std::vector<InputEvent> events =
            korvel::testing::HeadlessGame::DrivingInput(frame % kRestartFrames);
        const auto begin = Clock::now();
        engine.Frame(dt, events);
        const auto took = Clock::now() - begin;
        if (frame >= warmUp && frame < warmUp + sample) early += took;
        if (frame >= f.frames - sample) late += took;
        if (frame == warmUp) f.rssWarm = korvel::testing::ResidentKiB();
    }
    f.rssEnd = korvel::testing::ResidentKiB();
    f.botResets += BotResets();
    f.bots = static_cast<int>(TrafficBot::Live().size());
    f.frameMsEarly =
        std::chrono::duration<double, std::milli>(early).count() / static_cast<double>(sample);
    f.frameMsLate =
        std::chrono::duration<double, std::milli>(late).count() / static_cast<double>(sample);
    for (SceneObject* o : engine.scene().objects()) {
        const Vector3 p = o->placement().position();
        if (!IsFinite(p) || std::fabs(p.x) > 1e6f || std::fabs(p.y) > 1e6f ||
            std::fabs(p.z) > 1e6f) {
            if (f.badPlacements++ == 0)
                std::printf("  %s at (%g, %g, %g)\n", o->path().c_str(), p.x, p.y, p.z);
        } else {
            f.farthest = std::max(f.farthest, p.Magnitude());
        }
    }
    f.errors = log.Count(LogLevel::Error);
    for (const LogLine& line : log.lines)
        if (line.level == LogLevel::Error && f.firstError.empty()) f.firstError = line.text;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: korvel_soak SECONDS [SCENE...]\n");
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    std::vector<std::string> scenes(argv + 2, argv + argc);
    if (scenes.empty())
        scenes = {"drive_items", "drive_fuel", "drive_checkpoints", "circuit", "world"};
    Log::SetConsoleEnabled(false);
    int failed = 0;
    std::printf("%-18s %7s %8s %9s %7s %9s %9s %9s %6s %5s %11s\n", "scene", "game-s", "restarts",
                "rss-warm", "growth", "frame-ms", "late-ms", "farthest", "errors", "bots",
                "bot-resets");
    for (const std::string& scene : scenes) {
        const Figures f = Soak(scene, seconds);
        const double growth =
            f.rssWarm > 0 ? 100.0 * static_cast<double>(f.rssEnd - f.rssWarm) / f.rssWarm : 0;
        std::printf("%-18s %7.0f %8d %7ldKi %6.1f%% %9.3f %9.3f %9.0f %6d %5d %11d\n",
                    scene.c_str(), seconds, f.restarts, f.rssWarm, growth, f.frameMsEarly,
                    f.frameMsLate, f.farthest, f.errors, f.bots, f.botResets);
        if (!f.firstError.empty()) std::printf("  first error: %s\n", f.firstError.c_str());
        bool ok = f.frames > 0 && f.badPlacements == 0;
        // Growth beyond 5 % fails, unless it is under 1 MiB (allocator slack after a reload
        // in a short run; a leak over an hour is far more).
        if (!kSanitized && growth > 5.0 && f.rssEnd - f.rssWarm > 1024) ok = false;
        // Frame time flat: the last tenth no slower than twice the first tenth after warm-up
        // (plus a little, for frames too short to time well on a busy machine).
        // Judged on long runs only: a short one shares the machine with the rest of the tests.
        if (!kSanitized && seconds >= 600 && f.frameMsLate > 2.0 * f.frameMsEarly + 0.2) ok = false;
        if (!ok) {
            std::printf("  %s: FAILED\n", scene.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
