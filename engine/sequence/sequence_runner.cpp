/*
 * Steps a sequence once when it is started, then at most once per pass when its wait is over. Step
 * runs the body through the guard and Arm notes when the new wait began, which Due tests on later
 * passes. Stopping only sets a flag; ResumeDue erases such entries after its loop, so indexes hold
 * while bodies run.
 */
#include "engine/sequence/sequence_runner.h"

#include <algorithm>

#include "engine/core/time.h"

namespace korvel {

void SequenceRunner::Arm(Running& r) {
    r.waitFrame = Time::frameCount();
    const SequenceWait& w = r.sequence.wait();
    // At scaled time 10, a wait of 0.5 ends at 10.5.
    if (w.kind == SequenceWait::Kind::Seconds) r.until = Time::time() + w.seconds;
}

bool SequenceRunner::Due(const Running& r) const {
    if (r.stopped || r.sequence.done()) return false;
    const SequenceWait& w = r.sequence.wait();
    switch (w.kind) {
        case SequenceWait::Kind::None:
        case SequenceWait::Kind::Frame:
            return Time::frameCount() > r.waitFrame;
        case SequenceWait::Kind::Seconds:
            // The frame test makes even a wait of 0 seconds last until a later frame.
            return Time::frameCount() > r.waitFrame && Time::time() >= r.until;
        case SequenceWait::Kind::Operation:
            return w.operation->done;
    }
    return false;
}

void SequenceRunner::Step(Running& r, const Guard& guard) {
    // A body may start another sequence, so the outer one is restored after the nested step.
    Running* outer = current_;
    current_ = &r;
    guard(r.owner, r.name, r.sequence);
    current_ = outer;
    if (!r.sequence.done() && !r.stopped) Arm(r);
}

void SequenceRunner::Start(Handle owner, Sequence sequence, std::string name, const Guard& guard) {
    if (!sequence.valid()) return;
    // The vector may grow while the first step runs (nested starts): step a local value.
    Running r{owner, std::move(name), std::move(sequence)};
    Step(r, guard);
    if (!r.sequence.done() && !r.stopped) running_.push_back(std::move(r));
}

void SequenceRunner::Stop(Handle owner, std::string_view name) {
    for (Running* c = current_; c; c = nullptr)
        if (c->owner == owner && c->name == name) c->stopped = true;
    for (auto& r : running_)
        if (r.owner == owner && r.name == name) r.stopped = true;
}

void SequenceRunner::StopAll(Handle owner) {
    if (current_ && current_->owner == owner) current_->stopped = true;
    for (auto& r : running_)
        if (r.owner == owner) r.stopped = true;
}

void SequenceRunner::ResumeDue(const Guard& guard) {
    // Sequences started during this pass wait for the next one.
    std::size_t n = running_.size();
    for (std::size_t i = 0; i < n && i < running_.size(); ++i) {
        if (!Due(running_[i])) continue;
        // Moved out because a nested Start can grow the vector and leave a reference to the
        // element dangling. current_ points at this local, so a Stop from inside the body still
        // reaches it.
        Running r = std::move(running_[i]);
        running_[i].stopped = true;  // moved-from placeholder
        Step(r, guard);
        running_[i] = std::move(r);
    }
    std::erase_if(running_, [](const Running& r) { return r.stopped || r.sequence.done(); });
}

std::size_t SequenceRunner::count() const {
    return std::count_if(running_.begin(), running_.end(),
                         [](const Running& r) { return !r.stopped && !r.sequence.done(); });
}

}  // namespace korvel
