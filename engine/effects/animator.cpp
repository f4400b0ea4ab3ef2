/*
 * Runs keyframed clips as states, with named triggers waiting in a pending list until a transition
 * uses them. SetTrigger and each frame both try to take one transition, which enters the target
 * clip at time 0 and applies its first pose at once. The frame then advances the clip's time,
 * writes the sampled pose to the object's local placement and, at the clip's end, calls the
 * configured operation. The current clip is kept by name and looked up on each advance, so changes
 * to the clip list leave no stale pointer.
 */
#include "engine/effects/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_error.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/component_types.h"
#include "engine/scene/field_json.h"
#include "engine/scene/scene_object.h"

namespace korvel {

namespace {
// Calls an operation of an enabled component on `o` by type name, as a tap binding does.
void CallOperation(SceneObject& o, const std::string& component, const std::string& operation,
                   const std::string& argument) {
    // Without an argument the operation is invoked with a JSON null.
    Json arg = nullptr;
    if (!argument.empty()) {
        arg = Json::parse(argument, nullptr, false);
        if (arg.is_discarded())
            ThrowEngineError("the end event argument \"" + argument + "\" is not valid JSON");
    }
    // Disabled components of the type are passed over, so a later enabled one can still answer.
    for (const auto& c : o.components())
        if (c->typeName() == component && c->isActiveAndEnabled()) {
            if (!ComponentTypes::Invoke(*c, operation, arg))
                ThrowEngineError(component + " has no operation \"" + operation + "\"");
            return;  // the operation may have changed the component list
        }
    ThrowEngineError("object \"" + o.path() + "\" has no enabled " + component);
}
}  // namespace

bool Animator::Answers(const std::string& trigger) const {
    return std::any_of(clips.begin(), clips.end(),
                       [&](const AnimationClip& c) { return c.trigger == trigger; }) ||
           std::any_of(transitions.begin(), transitions.end(),
                       [&](const AnimatorTransition& t) { return t.trigger == trigger; });
}

void Animator::SetTrigger(std::string trigger) {
    if (trigger.empty() || !Answers(trigger)) {
        Log::Warning("Animator on \"" + (objectOrNull() ? object().path() : std::string()) +
                     "\" has no clip for the trigger \"" + trigger + "\"");
        return;
    }
    // A trigger set twice before it is taken is kept once and fires once.
    if (!isTriggerSet(trigger)) pending_.push_back(std::move(trigger));
    TakeTransition();
}

void Animator::ResetTrigger(std::string trigger) {
    std::erase(pending_, trigger);
}

bool Animator::isTriggerSet(const std::string& trigger) const {
    return std::find(pending_.begin(), pending_.end(), trigger) != pending_.end();
}

// Takes at most one transition: first those from the current clip, then those from any clip
// (transitions without "from", and the clips' own triggers), each in declaration order.
void Animator::TakeTransition() {
    if (pending_.empty()) return;
    std::string to;
    std::string taken;
    // Pass 0 looks at transitions from the current clip, pass 1 at those without `from`. While
    // "Arrive" plays, its own transition on "depart" wins over a general one on "depart", even if
    // declared later.
    for (int pass = 0; pass < 2 && to.empty(); ++pass)
        for (const AnimatorTransition& t : transitions) {
            const bool fromHere =
                pass == 0 ? !t.from.empty() && t.from == current_ : t.from.empty();
            if (fromHere && isTriggerSet(t.trigger)) {
                to = t.to;
                taken = t.trigger;
                break;
            }
        }
    if (to.empty())
        for (const AnimationClip& c : clips)
            if (!c.trigger.empty() && isTriggerSet(c.trigger)) {
                to = c.name;
                taken = c.trigger;
                break;
            }
    if (taken.empty()) return;
    // Removed before Enter, which throws when the clip does not exist; otherwise the same trigger
    // would fail again every frame.
    std::erase(pending_, taken);
    Enter(to);
}

void Animator::Enter(const std::string& clipName) {
    // The first clip with the name wins, here and in Current().
    auto it = std::find_if(clips.begin(), clips.end(),
                           [&](const AnimationClip& c) { return c.name == clipName; });
    // Thrown before any state changes, so the clip that was playing goes on.
    if (it == clips.end()) ThrowEngineError("Animator has no clip \"" + clipName + "\"");
    current_ = it->name;
    time_ = 0;
    playing_ = true;
    Apply(*it);
}

const AnimationClip* Animator::Current() const {
    for (const AnimationClip& c : clips)
        if (c.name == current_) return &c;
    return nullptr;  // the clips were changed under it
}

void Animator::Apply(const AnimationClip& clip) const {
    // Time still runs for a clip without keys, so it can act as a timed wait that ends with its
    // event.
    if (clip.keys.empty() || !objectOrNull()) return;
    AnimationPose pose = SampleClip(clip, time_);
    placement().SetLocalPosition(pose.position);
    placement().SetLocalRotation(pose.rotation);
}

void Animator::BeforeFirstFrame() {
    // A trigger taken before the first frame has already chosen a clip, and the default must not
    // replace it.
    if (!defaultClip.empty() && current_.empty()) Enter(defaultClip);
}

void Animator::EveryFrame() {
    // Runs before Advance, so a clip entered here also moves on by this frame's time. Other
    // pending triggers wait for a later call.
    TakeTransition();
    Advance(Time::frameTime());
}

void Animator::Advance(float seconds) {
    if (!playing_) return;
    const AnimationClip* clip = Current();
    if (!clip) {
        playing_ = false;
        return;
    }
    // A negative time never rewinds the clip.
    time_ += std::max(seconds, 0.0f);
    const float length = clip->length();
    const bool ended = time_ >= length;
    if (ended) {
        // A looping clip of length 0 stops like any other, because fmod by 0 would give NaN.
        if (clip->loop && length > 0) {
            // Keeps the overshoot: 3.8 s plus 0.5 s in a 4 s clip continues at 0.3 s. A frame
            // longer than several loops still counts as one end.
            time_ = std::fmod(time_, length);
        } else {
            time_ = length;
            playing_ = false;
        }
    }
    // Applied before the end event, so the operation sees the object in its final pose, or already
    // wrapped to the new loop.
    Apply(*clip);
    if (!ended || clip->endOperation.empty()) return;
    // Copies: the operation may change this animator's clips.
    const std::string component = clip->endComponent;
    const std::string operation = clip->endOperation;
    const std::string argument = clip->endArgument;
    // Must stay last: the operation may set a trigger that enters another clip, and later writes
    // here would overwrite that clip's state.
    CallOperation(object(), component, operation, argument);
}

void Animator::Describe(Fields<Animator>& f) {
    f.Field("clips", &Animator::clips);
    f.Field("transitions", &Animator::transitions);
    f.Field("defaultClip", &Animator::defaultClip);
    f.Operation("SetTrigger", &Animator::SetTrigger);
    f.Operation("ResetTrigger", &Animator::ResetTrigger);
}

}  // namespace korvel
