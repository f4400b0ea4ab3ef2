/*
 * Keeps one current state between two stacks of whole states. Recording an edit moves the current
 * state onto the undo stack and empties the redo stack, while undo and redo move it across to the
 * other one. Heights equal to the current ones reuse its vector, so Record can compare pointers
 * instead of samples.
 */
#include "designer/design_history.h"

namespace korvel {

DesignHistory::State DesignHistory::Make(CityDesign design, std::vector<float> heights,
                                         const Heights& last) {
    std::string text = WriteCityDesign(design).dump();
    Heights shared = last && *last == heights
                         ? last
                         : std::make_shared<const std::vector<float>>(std::move(heights));
    return {std::move(design), std::move(text), std::move(shared)};
}

void DesignHistory::Reset(CityDesign state, std::vector<float> heights) {
    current_ = Make(std::move(state), std::move(heights), nullptr);
    undo_.clear();
    redo_.clear();
}

bool DesignHistory::Record(CityDesign state, std::vector<float> heights) {
    State next = Make(std::move(state), std::move(heights), current_.heights);
    if (next.text == current_.text && next.heights == current_.heights) return false;
    undo_.push_back(std::move(current_));
    // The front is the oldest state, so the 201st step leaves 200.
    if (undo_.size() > kMaxSteps) undo_.erase(undo_.begin());
    current_ = std::move(next);
    redo_.clear();
    return true;
}

// The result points at current_ itself, so its content changes with the next step.
const CityDesign* DesignHistory::Step(std::vector<State>& from, std::vector<State>& to) {
    if (from.empty()) return nullptr;
    to.push_back(std::move(current_));
    current_ = std::move(from.back());
    from.pop_back();
    return &current_.design;
}

const CityDesign* DesignHistory::Undo() {
    return Step(undo_, redo_);
}

const CityDesign* DesignHistory::Redo() {
    return Step(redo_, undo_);
}

}  // namespace korvel
