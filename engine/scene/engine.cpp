#include "engine/scene/engine.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/scene_file.h"

namespace korvel {

namespace {
Engine* gCurrent = nullptr;
// A physics step count per frame beyond which the rest of the backlog is dropped, so one slow
// frame does not start a spiral of ever longer frames.
constexpr int kMaxStepsPerFrame = 8;
}  // namespace

Engine::Engine() : previous_(gCurrent) {
    gCurrent = this;
    Time::Reset();
    Input::Reset();
}

Engine::~Engine() {
    scene_.Clear(false);
    gCurrent = previous_;
}

Engine& Engine::Current() {
    if (!gCurrent) ThrowEngineError("no engine is running");
    return *gCurrent;
}

bool Engine::HasCurrent() {
    return gCurrent != nullptr;
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    systems_.push_back(system.get());
    ownedSystems_.push_back(std::move(system));
}

void Engine::Frame(float unscaledDt, const std::vector<InputEvent>& extra) {
    TimeState& t = Time::State();
    if (!(unscaledDt >= 0)) unscaledDt = 0;  // NaN and negative frames count as empty
    t.frameCount += 1;
    t.unscaledDeltaTime = unscaledDt;
    t.deltaTime = unscaledDt * t.timeScale;
    t.unscaledTime += unscaledDt;
    t.time += t.deltaTime;

    std::vector<InputEvent> events;
    for (EngineSystem* s : systems_) s->CollectInput(events);
    events.insert(events.end(), extra.begin(), extra.end());
    Input::BeginFrame(events);
    if (Input::quitRequested()) quit_ = true;

    scene_.DispatchBeforeFirstFrame();

    // Taps reach every component of the tapped object; a tap on no live object is dropped
    // with a warning, so a timeline naming a wrong path is seen (frames numbered as timelines
    // number them, from 0).
    for (const std::string& path : Input::taps()) {
        SceneObject* o = scene_.FindByPath(path);
        if (!o || !o->activeInHierarchy()) {
            Log::Warning("tap on \"" + path + "\" at frame " + std::to_string(t.frameCount - 1) +
                         " dropped: " + (o ? "the object is inactive" : "no object has that path"));
            continue;
        }
        std::vector<Handle> comps;
        for (const auto& c : o->components()) comps.push_back(c->handle());
        for (Handle h : comps)
            if (auto* c = static_cast<Component*>(Registered::Resolve(h)))
                if (c->isActiveAndEnabled()) scene_.Guard(*c, "OnTap", [c] { c->OnTap(); });
    }

    t.physicsAccumulator += t.deltaTime;
    int steps = 0;
    while (t.physicsAccumulator >= t.fixedDeltaTime && t.timeScale > 0) {
        t.physicsAccumulator -= t.fixedDeltaTime;
        if (++steps > kMaxStepsPerFrame) {
            t.physicsAccumulator = 0;
            break;
        }
        t.inPhysicsStep = true;
        scene_.DispatchPhysicsStep();
        for (EngineSystem* s : systems_) s->StepPhysics(scene_, t.fixedDeltaTime);
        t.inPhysicsStep = false;
    }

    scene_.DispatchEveryFrame();
    scene_.ResumeSequences();
    scene_.DispatchAfterUpdate();
    for (EngineSystem* s : systems_) s->Render(scene_);
    for (EngineSystem* s : systems_) s->BeginGui(scene_);
    scene_.DispatchGuiPass();
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) (*it)->EndGui(scene_);
    scene_.ApplyDeferredDestroys();
    for (EngineSystem* s : systems_) s->EndFrame(scene_, unscaledDt);
    ApplyPendingLoad();
}

void Engine::Quit() {
    scene_.DispatchQuit();
    quit_ = true;
}

const SceneEntry* Engine::FindScene(std::string_view name) const {
    for (const SceneEntry& e : sceneList_)
        if (e.name == name) return &e;
    return nullptr;
}

std::optional<std::string> Engine::LoadSceneNow(const SceneEntry& entry) {
    std::string text, error;
    if (!ReadTextFile(entry.file, text, error)) return entry.file.string() + ": /: " + error;
    // The new objects are read beside the old ones with callbacks held back; only when the
    // whole file has loaded do the old ones go, and then the new ones come alive.
    std::vector<Handle> old;
    for (SceneObject* r : scene_.roots())
        if (!r->survivesLoads()) old.push_back(r->handle());
    scene_.Suspend();
    SceneFileResult r = LoadSceneText(scene_, text, entry.file.string());
    if (!r.ok) {
        scene_.ResumeCallbacks();
        return r.error;
    }
    for (EngineSystem* s : systems_) s->BeforeSceneClear(scene_);
    for (Handle h : old)
        if (auto* o = static_cast<SceneObject*>(Registered::Resolve(h))) scene_.DestroyAtOnce(*o);
    activeScene_ = entry.name;
    activeEntry_ = entry;
    scene_.ResumeCallbacks();
    return std::nullopt;
}

bool Engine::LoadScene(std::string_view name) {
    const SceneEntry* e = FindScene(name);
    if (!e) return false;
    pending_ = PendingLoad{*e, std::make_shared<AsyncState>(), 0};
    return true;
}

bool Engine::LoadScene(int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= sceneList_.size()) return false;
    pending_ = PendingLoad{sceneList_[static_cast<std::size_t>(position)],
                           std::make_shared<AsyncState>(), 0};
    return true;
}

void Engine::LoadScene(const SceneEntry& entry) {
    pending_ = PendingLoad{entry, std::make_shared<AsyncState>(), 0};
}

void Engine::ReloadScene() {
    if (activeEntry_) LoadScene(*activeEntry_);
}

AsyncOperation Engine::LoadSceneAsync(std::string_view name) {
    const SceneEntry* e = FindScene(name);
    auto state = std::make_shared<AsyncState>();
    if (!e) {
        Log::Error("Scene \"" + std::string(name) + "\" is not in the scene list");
        state->done = true;
        return AsyncOperation(state);
    }
    // A background load takes one more frame than a direct one, as a real load would.
    pending_ = PendingLoad{*e, state, 1};
    return AsyncOperation(state);
}

void Engine::ApplyPendingLoad() {
    if (!pending_) return;
    if (pending_->framesLeft > 0) {
        --pending_->framesLeft;
        pending_->state->progress = 0.9f;
        return;
    }
    PendingLoad load = std::move(*pending_);
    pending_.reset();
    if (auto error = LoadSceneNow(load.entry)) Log::Error(*error);
    load.state->progress = 1;
    load.state->done = true;
}

}  // namespace korvel
