// Keeps the running timed sequences of one scene and resumes them once per frame, in the
// order they were started. Waits: one frame; scaled seconds (at least one frame, then until
// the scaled clock reaches the end); an operation until it is done.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/handle.h"
#include "engine/sequence/sequence.h"

namespace korvel {

class SequenceRunner {
  public:
    // Runs the sequence up to its first wait; `guard` calls a step and reports what it throws.
    using Guard = std::function<void(Handle owner, const std::string& name, Sequence& s)>;

    void Start(Handle owner, Sequence sequence, std::string name, const Guard& guard);
    void Stop(Handle owner, std::string_view name);
    void StopAll(Handle owner);
    // One pass: every due sequence resumes once.
    void ResumeDue(const Guard& guard);
    void Clear() { running_.clear(); }
    std::size_t count() const;

  private:
    struct Running {
        Handle owner;
        std::string name;
        Sequence sequence;
        std::int64_t waitFrame = 0;  // frame in which it started waiting
        double until = 0;            // scaled time at which a seconds-wait ends
        bool stopped = false;
    };
    void Arm(Running& r);
    bool Due(const Running& r) const;
    void Step(Running& r, const Guard& guard);

    std::vector<Running> running_;
    Running* current_ = nullptr;  // the sequence being stepped, if any
};

}  // namespace korvel
