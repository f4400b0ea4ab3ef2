// Engine: owns the scene, the list of scenes, the services taking part in the frame, and runs
// one frame in this order: input; BeforeFirstFrame for new components; OnTap for the taps of
// the frame; zero or more physics steps (PhysicsStep callbacks, then bodies move and contacts
// are reported); EveryFrame;
// timed sequences; AfterUpdate; rendering; GUI passes; deferred destroys; a pending scene
// load. One engine is current at a time (the last one made); components reach it through
// the free functions of the engine layer.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/engine_system.h"
#include "engine/scene/scene.h"
#include "engine/sequence/sequence.h"

namespace korvel {

struct SceneEntry {
    std::string name;
    std::filesystem::path file;
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    Scene& scene() { return scene_; }
    const Scene& scene() const { return scene_; }

    // Services; the engine does not own them unless handed a unique_ptr.
    void AddSystem(EngineSystem& system) { systems_.push_back(&system); }
    void AddSystem(std::unique_ptr<EngineSystem> system);
    template <typename T>
    T* FindSystem() const {
        for (EngineSystem* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    // One frame with `unscaledDt` seconds of real (or scripted) time; extra events are
    // applied after the systems' own.
    void Frame(float unscaledDt, const std::vector<InputEvent>& events = {});
    void Quit();  // OnQuit to every live component
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    // ---- scenes ----
    void SetSceneList(std::vector<SceneEntry> list) { sceneList_ = std::move(list); }
    const std::vector<SceneEntry>& sceneList() const { return sceneList_; }
    // A name from the list, or null.
    const SceneEntry* FindScene(std::string_view name) const;
    // Loads now, replacing every object that does not survive loads. The old objects are
    // kept when the file does not load; the reason is returned.
    std::optional<std::string> LoadSceneNow(const SceneEntry& entry);
    // Loads at the end of this frame (the Parts' "load a scene"); false for an unknown scene.
    bool LoadScene(std::string_view name);
    bool LoadScene(int position);
    // Loads a scene file outside the list at the end of this frame (a scene the game wrote).
    void LoadScene(const SceneEntry& entry);
    // Loads the scene now showing again at the end of this frame, whether from the list or a file.
    void ReloadScene();
    // Loads in the background: done at the end of a later frame; isLoading meanwhile.
    AsyncOperation LoadSceneAsync(std::string_view name);
    bool isLoading() const { return pending_.has_value(); }
    const std::string& activeSceneName() const { return activeScene_; }

  private:
    void ApplyPendingLoad();

    Scene scene_;
    std::vector<EngineSystem*> systems_;
    std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;
    std::vector<SceneEntry> sceneList_;
    std::string activeScene_;
    std::optional<SceneEntry> activeEntry_;
    struct PendingLoad {
        SceneEntry entry;
        std::shared_ptr<AsyncState> state;
        int framesLeft = 0;
    };
    std::optional<PendingLoad> pending_;
    bool quit_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace korvel
