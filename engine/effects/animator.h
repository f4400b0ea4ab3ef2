// Animator: a small state machine of keyframed clips that move its object's local placement.
// Named triggers (SetTrigger("LaunchTrain")) move it between clips: a transition from the
// clip playing, or a clip's own trigger, which starts that clip from any clip. A trigger stays
// set until a transition takes it or ResetTrigger clears it, so a trigger set while no
// transition allows it fires once one does. A trigger that nothing in the animator answers is
// reported with one warning and not kept.
// Clips advance with frame time (they stand still while the time scale is 0), hold their last
// key when done (or start over when looping), and call their end event each time they reach
// their end (at most once a frame, however long the frame). The clips are declared in the scene
// file with the animator (see animation_clip.h).
#pragma once

#include <string>
#include <vector>

#include "engine/core/list.h"
#include "engine/effects/animation_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace korvel {

class Animator : public Component {
  public:
    List<AnimationClip> clips;
    List<AnimatorTransition> transitions;
    std::string defaultClip;  // played from the first frame; empty: the object stays as placed

    void SetTrigger(std::string trigger);
    void ResetTrigger(std::string trigger);
    bool isTriggerSet(const std::string& trigger) const;
    void BeforeFirstFrame() override;
    void EveryFrame() override;

    bool isPlaying() const { return playing_; }
    // The clip playing (or last played); empty before any.
    const std::string& currentClip() const { return current_; }
    float clipTime() const { return time_; }

    static void Describe(Fields<Animator>& f);

  private:
    bool Answers(const std::string& trigger) const;
    void TakeTransition();
    void Enter(const std::string& clipName);
    void Advance(float seconds);
    void Apply(const AnimationClip& clip) const;
    const AnimationClip* Current() const;

    std::vector<std::string> pending_;  // triggers set and not yet taken
    std::string current_;
    float time_ = 0;
    bool playing_ = false;
};

}  // namespace korvel
