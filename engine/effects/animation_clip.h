// The data of an animator: keyframed clips of an object's local placement and the transitions
// between them. A clip is a state of the animator; a trigger moves it from one clip to another
// (a transition "from" a clip, or a clip's own `trigger`, which starts it from any clip).
// Scene files:
//   key:        {"time": 1.5, "position": [0, 0, 10], "eulerAngles": [0, 90, 0]}
//   clip:       {"name": "Arrive", "trigger": "LaunchTrain", "keys": [...], "duration": 4,
//                "loop": false, "endComponent": "TrainDoors", "endOperation": "OpenDoors",
//                "endArgument": ""}
//   transition: {"from": "Arrive", "trigger": "depart", "to": "Leave"}
#pragma once

#include <string>

#include "engine/core/list.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/scene/fields.h"

namespace korvel {

struct AnimationKey {
    float time = 0;  // seconds from the clip's start
    Vector3 position;
    Vector3 eulerAngles;  // degrees
};

struct AnimationClip {
    std::string name;
    std::string trigger;      // starts this clip from any clip; empty for none
    List<AnimationKey> keys;  // by time; none leaves the placement alone
    float duration = 0;       // seconds; 0 or less: up to the last key
    bool loop = false;
    // The end event: an operation of a component on the animator's object, called each time
    // the clip reaches its end (as a tap binding calls one). Empty operation for none.
    std::string endComponent;  // type name
    std::string endOperation;
    std::string endArgument;  // JSON text of the argument; empty for none

    float length() const;
};

struct AnimatorTransition {
    std::string from;  // clip name
    std::string trigger;
    std::string to;  // clip name
};

// The local pose of a clip at time t (clamped to its keys): position linear between keys,
// rotation by spherical interpolation.
struct AnimationPose {
    Vector3 position;
    Quaternion rotation;
};
AnimationPose SampleClip(const AnimationClip& clip, float t);

template <>
struct FieldCodec<AnimationKey> {
    static void Read(AnimationKey& v, const Json& j, const FieldReader& r);
    static void Write(const AnimationKey& v, Json& out);
};
template <>
struct FieldCodec<AnimationClip> {
    static void Read(AnimationClip& v, const Json& j, const FieldReader& r);
    static void Write(const AnimationClip& v, Json& out);
};
template <>
struct FieldCodec<AnimatorTransition> {
    static void Read(AnimatorTransition& v, const Json& j, const FieldReader& r);
    static void Write(const AnimatorTransition& v, Json& out);
};

}  // namespace korvel
