#include "app/korvel_app.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>

#include "app/run_dump.h"
#include "app/scene_list.h"
#include "engine/audio/audio_system.h"
#include "engine/component_api.h"
#include "engine/input/input_timeline.h"
#include "engine/physics/physics_system.h"
#include "engine/render/render_install.h"
#include "engine/scene/scene_file.h"
#include "game/menu/player_options.h"

#ifndef KORVEL_ASSETS_DIR
#define KORVEL_ASSETS_DIR "assets"
#endif

namespace korvel {

namespace {

struct Options {
    std::string scene;
    bool headless = false;
    long long frames = -1;
    double dt = 1.0 / 60.0;
    std::uint64_t seed = 1;
    std::string framesText, dtText, seedText;  // as given, checked by ReadNumbers
    std::string input;
    std::string dump;
    std::string screenshot;
    std::string log;
    bool listScenes = false;
};

std::filesystem::path AssetsDir() {
    if (const char* env = std::getenv("KORVEL_ASSETS_DIR"); env && *env) return env;
    return KORVEL_ASSETS_DIR;
}

int Fail(const std::string& line, int status) {
    std::cerr << "korvel: " << line << "\n";
    return status;
}

// Limits of the numeric options: a frame time the physics can step, a run that ends.
constexpr double kShortestFrame = 1e-4, kLongestFixedFrame = 1.0;
constexpr long long kMostFrames = 1'000'000'000'000LL;

// A whole number from 0 to `most`, all of the text; nothing otherwise.
template <typename T>
std::optional<T> WholeNumber(const std::string& text, T most) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    unsigned long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        unsigned long long digit = static_cast<unsigned long long>(c - '0');
        if (v > (static_cast<unsigned long long>(most) - digit) / 10) return std::nullopt;
        v = v * 10 + digit;
    }
    return static_cast<T>(v);
}

// Checks --frames, --dt and --seed; the reason a person reads, or nothing when all are good.
std::optional<std::string> ReadNumbers(Options& o) {
    if (!o.framesText.empty()) {
        auto frames = WholeNumber<long long>(o.framesText, kMostFrames);
        if (!frames)
            return "--frames needs a whole number of frames from 0 to " +
                   std::to_string(kMostFrames) + ", not \"" + o.framesText + "\"";
        o.frames = *frames;
    }
    if (!o.dtText.empty()) {
        char* end = nullptr;
        double dt = std::strtod(o.dtText.c_str(), &end);
        if (end == o.dtText.c_str() || *end != '\0' || !std::isfinite(dt) || dt < kShortestFrame ||
            dt > kLongestFixedFrame)
            return "--dt needs a frame time in seconds from 0.0001 to 1, not \"" + o.dtText + "\"";
        o.dt = dt;
    }
    if (!o.seedText.empty()) {
        auto seed =
            WholeNumber<std::uint64_t>(o.seedText, std::numeric_limits<std::uint64_t>::max());
        if (!seed)
            return "--seed needs a whole number from 0 to " +
                   std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", not \"" +
                   o.seedText + "\"";
        o.seed = *seed;
    }
    return std::nullopt;
}

// Names from the list, or a path to a scene file outside it; `error` says why not.
std::optional<SceneEntry> ResolveScene(const Engine& engine, const std::string& scene,
                                       std::string& error) {
    if (const SceneEntry* e = engine.FindScene(scene)) return *e;
    std::filesystem::path p(scene);
    std::error_code ec;
    auto status = std::filesystem::status(p, ec);
    if (std::filesystem::is_regular_file(status)) return SceneEntry{p.stem().stem().string(), p};
    if (std::filesystem::is_directory(status))
        error = "the scene \"" + scene + "\" is a folder, not a scene file";
    else if (std::filesystem::exists(status))
        error = "the scene \"" + scene + "\" is not a regular file (a device, a pipe or a socket)";
    else
        error = "no scene \"" + scene + "\" in the scene list, and no such file";
    return std::nullopt;
}

}  // namespace

int RunKorvel(int argc, char** argv) {
    Options o;
    CLI::App cli{"Korvel: a driving game"};
    cli.add_option("--scene", o.scene, "scene name from the scene list, or a scene file");
    cli.add_flag("--headless", o.headless, "no window, audio device or GPU; fixed frame time");
    cli.add_option("--frames", o.framesText, "frames to run, then quit");
    cli.add_option("--dt", o.dtText,
                   "fixed frame time, seconds, 0.0001 to 1 (headless: 1/60 unless given; windowed: "
                   "real time unless given)");
    cli.add_option("--seed", o.seedText, "random seed, a whole number");
    cli.add_option("--input", o.input, "input timeline file to play");
    cli.add_option("--dump", o.dump, "write every object and field as JSON at the end");
    cli.add_option("--screenshot", o.screenshot, "write the last frame as PNG");
    cli.add_option("--log", o.log, "also write the log to this file");
    cli.add_flag("--list-scenes", o.listScenes, "print the scene list and quit");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        return Fail(e.what(), 2);
    }
    if (auto error = ReadNumbers(o)) return Fail(*error, 2);
    // With a file-size limit (a nearly full phone), a write past it raises SIGXFSZ, which would
    // end the game; ignored, the write fails with EFBIG and is handled like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);

    std::ofstream logFile;
    int logSink = 0;
    if (!o.log.empty()) {
        logFile.open(o.log, std::ios::trunc);
        if (!logFile) return Fail("cannot write the log file \"" + o.log + "\"", 2);
        logSink = Log::AddSink([&logFile](const LogLine& l) {
            logFile << LogLevelName(l.level) << ": " << l.text << "\n";
            logFile.flush();
        });
    }
    struct SinkGuard {
        int id;
        ~SinkGuard() {
            if (id) Log::RemoveSink(id);
        }
    } sinkGuard{logSink};
    // From here on a refusal goes to the log file too, at error level, as the log writes it.
    auto refuse = [&logFile](const std::string& line, int status) {
        if (logFile.is_open())
            logFile << LogLevelName(LogLevel::Error) << ": korvel: " << line << "\n" << std::flush;
        return Fail(line, status);
    };

    const std::filesystem::path assets = AssetsDir();
    // The window, renderer and GUI outlive the engine, whose systems and scene use them.
    RenderServices render;
    Engine engine;
    try {
        engine.SetSceneList(ReadSceneList(assets / "scenes"));
    } catch (const std::exception& e) {
        return refuse(e.what(), 3);
    }
    if (o.listScenes) {
        for (std::size_t i = 0; i < engine.sceneList().size(); ++i)
            std::cout << i << " " << engine.sceneList()[i].name << "\n";
        return 0;
    }

    std::optional<InputTimeline> timeline;
    if (!o.input.empty()) {
        try {
            timeline = InputTimeline::Load(o.input);
        } catch (const std::exception& e) {
            return refuse(e.what(), 2);
        }
    }
    if (!o.screenshot.empty() && o.headless)
        return refuse("--screenshot needs a window (leave out --headless)", 2);

    Random::Seed(o.seed);
    // Fixed frame times: budgets of work over frames count work, not time, so runs repeat.
    Time::SetScriptedFrames(o.headless || cli.count("--dt") > 0);
    Resources::Clear();
    Resources::RegisterEngineKinds();
    Resources::SetRoots({assets / "resources"});
    RegisterAllComponents();
    WindowSettings window;
    window.iconFile = (assets / "resources" / "Sprites" / "korvel_icon.png").string();
    if (auto error = InstallRendering(engine, render, o.headless, window)) return refuse(*error, 3);
    if (!o.screenshot.empty()) render.system->CaptureFrames(true);
    InstallPhysics(engine);
    InstallAudioSystem(engine, o.headless ? AudioOutput::Headless : AudioOutput::Device);
    // The player's volumes, fullscreen and steering from the settings store, before the scene.
    ApplyPlayerOptions(LoadPlayerOptions());

    std::string sceneName = o.scene;
    if (sceneName.empty()) {
        if (engine.sceneList().empty()) return refuse("the scene list is empty", 3);
        sceneName = engine.sceneList().front().name;
    }
    std::string sceneError;
    std::optional<SceneEntry> entry = ResolveScene(engine, sceneName, sceneError);
    if (!entry) return refuse(sceneError, 3);
    if (auto error = engine.LoadSceneNow(*entry)) return refuse(*error, 3);

    // Headless runs stop after 600 frames by default; a window runs until it is closed.
    long long frames = o.frames;
    // (A timeline's last frame is at most InputTimeline::kMaxTimelineFrame, so this cannot
    // overflow.)
    if (frames < 0 && (o.headless || timeline)) frames = timeline ? timeline->lastFrame() + 2 : 600;
    const bool fixedStep = o.headless || cli.count("--dt") > 0;
    const float dt = static_cast<float>(o.dt);
    // A real frame longer than this (a stall, a debugger) counts as this long.
    constexpr float kLongestFrame = 0.1f;
    auto last = std::chrono::steady_clock::now();
    for (long long f = 0; (frames < 0 || f < frames) && !engine.quitRequested(); ++f) {
        float step = dt;
        if (!fixedStep) {
            auto now = std::chrono::steady_clock::now();
            step = f == 0
                       ? dt
                       : std::min(std::chrono::duration<float>(now - last).count(), kLongestFrame);
            last = now;
        }
        engine.Frame(step, timeline ? timeline->EventsAt(f) : std::vector<InputEvent>{});
    }
    engine.Quit();

    if (!o.screenshot.empty()) {
        const std::optional<Image>& shot = render.system->lastCapture();
        if (!shot || !shot->IsValid()) return refuse("no frame was drawn for the screenshot", 4);
        if (!WritePng(o.screenshot, *shot))
            return refuse("cannot write the screenshot \"" + o.screenshot + "\"", 4);
    }
    if (!o.dump.empty()) {
        std::ofstream out(o.dump, std::ios::trunc);
        if (!out) return refuse("cannot write the dump file \"" + o.dump + "\"", 4);
        out << DumpRun(engine, render.gui.get()).dump(2) << "\n";
    }
    return 0;
}

}  // namespace korvel
