/*
 * Reads and writes keys, clips and transitions as JSON, and computes a clip's length and its pose
 * at a given time. Reading fills in the fields that are present, then checks the result and throws
 * a FieldError naming the offending field. Sampling relies on the key order that reading enforces,
 * so clips built in code must also keep their keys sorted by time.
 */
#include "engine/effects/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/field_json.h"

namespace korvel {

namespace {
template <typename T>
void ReadIf(const Json& j, const char* name, T& out, const FieldReader& r) {
    // An absent field keeps the value `out` already has, normally the struct's default.
    if (!j.contains(name)) return;
    try {
        FieldCodec<T>::Read(out, j[name], r);
    } catch (const FieldError& e) {
        // Puts the field name in front as the error passes up, so a bad key inside a clip is
        // reported under "keys: ".
        throw FieldError(std::string(name) + ": " + e.what());
    }
}

void ExpectObject(const Json& j) {
    if (!j.is_object()) throw FieldError("expected an object");
}

void ExpectFinite(float v, const char* name) {
    if (!std::isfinite(v)) throw FieldError(std::string(name) + ": expected a finite number");
}
}  // namespace

float AnimationClip::length() const {
    if (duration > 0) return duration;
    // Keys are sorted, so the last one ends the clip; a negative time there gives length 0.
    return keys.empty() ? 0 : std::max(keys.back().time, 0.0f);
}

AnimationPose SampleClip(const AnimationClip& clip, float t) {
    if (clip.keys.empty()) return {};
    auto pose = [](const AnimationKey& k) {
        return AnimationPose{k.position, Quaternion::Euler(k.eulerAngles)};
    };
    // These two returns clamp t to the keys and also guarantee that the search below stops at or
    // before the last key.
    if (t <= clip.keys.front().time) return pose(clip.keys.front());
    if (t >= clip.keys.back().time) return pose(clip.keys.back());
    // Finds the first key at or after t. With keys at 0, 2, 2 and 5, t = 2 gives the first key at
    // 2, while any later t blends from the second, so two keys at one time make a jump.
    std::size_t i = 1;
    while (clip.keys.at(i).time < t) ++i;
    const AnimationKey& a = clip.keys.at(i - 1);
    const AnimationKey& b = clip.keys.at(i);
    const float span = b.time - a.time;
    // Between keys at 1 s and 3 s, t = 1.5 gives u = 0.25.
    const float u = span > 0 ? (t - a.time) / span : 1;
    return {LerpUnclamped(a.position, b.position, u),
            Slerp(Quaternion::Euler(a.eulerAngles), Quaternion::Euler(b.eulerAngles), u)};
}

void FieldCodec<AnimationKey>::Read(AnimationKey& v, const Json& j, const FieldReader& r) {
    ExpectObject(j);
    ReadIf(j, "time", v.time, r);
    ReadIf(j, "position", v.position, r);
    ReadIf(j, "eulerAngles", v.eulerAngles, r);
    // A NaN time would pass the order check in the clip's Read, since comparisons with NaN are
    // false.
    ExpectFinite(v.time, "time");
}

void FieldCodec<AnimationKey>::Write(const AnimationKey& v, Json& out) {
    out = {{"time", v.time},
           {"position", FieldToJson(v.position)},
           {"eulerAngles", FieldToJson(v.eulerAngles)}};
}

void FieldCodec<AnimationClip>::Read(AnimationClip& v, const Json& j, const FieldReader& r) {
    ExpectObject(j);
    ReadIf(j, "name", v.name, r);
    ReadIf(j, "trigger", v.trigger, r);
    ReadIf(j, "keys", v.keys, r);
    ReadIf(j, "duration", v.duration, r);
    ReadIf(j, "loop", v.loop, r);
    ReadIf(j, "endComponent", v.endComponent, r);
    ReadIf(j, "endOperation", v.endOperation, r);
    ReadIf(j, "endArgument", v.endArgument, r);
    ExpectFinite(v.duration, "duration");
    // Equal neighbouring times are allowed; only a step backwards is refused.
    for (std::size_t i = 1; i < v.keys.size(); ++i)
        if (v.keys.at(i).time < v.keys.at(i - 1).time)
            throw FieldError("keys: times must not go back");
    if (!v.endOperation.empty() && v.endComponent.empty())
        throw FieldError("endOperation: needs an endComponent");
    // The `false` makes parse return a discarded value instead of throwing, so the error can carry
    // the field's name.
    if (!v.endArgument.empty() && Json::parse(v.endArgument, nullptr, false).is_discarded())
        throw FieldError("endArgument: not valid JSON");
}

void FieldCodec<AnimationClip>::Write(const AnimationClip& v, Json& out) {
    out = {{"name", v.name},
           {"trigger", v.trigger},
           {"keys", FieldToJson(v.keys)},
           {"duration", FieldToJson(v.duration)},
           {"loop", v.loop},
           {"endComponent", v.endComponent},
           {"endOperation", v.endOperation},
           {"endArgument", v.endArgument}};
}

void FieldCodec<AnimatorTransition>::Read(AnimatorTransition& v, const Json& j,
                                          const FieldReader& r) {
    ExpectObject(j);
    ReadIf(j, "from", v.from, r);
    ReadIf(j, "trigger", v.trigger, r);
    ReadIf(j, "to", v.to, r);
    // An empty `from` is not refused: it marks a transition that may start from any clip.
    if (v.trigger.empty()) throw FieldError("trigger: must not be empty");
    if (v.to.empty()) throw FieldError("to: must name a clip");
}

void FieldCodec<AnimatorTransition>::Write(const AnimatorTransition& v, Json& out) {
    out = {{"from", v.from}, {"trigger", v.trigger}, {"to", v.to}};
}

}  // namespace korvel
