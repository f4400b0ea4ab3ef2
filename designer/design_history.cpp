#include "designer/design_history.h"

namespace korvel {

DesignHistory::State DesignHistory::Make(CityDesign design) {
    std::string text = WriteCityDesign(design).dump();
    return {std::move(design), std::move(text)};
}

void DesignHistory::Reset(CityDesign state) {
    current_ = Make(std::move(state));
    undo_.clear();
    redo_.clear();
}

bool DesignHistory::Record(CityDesign state) {
    State next = Make(std::move(state));
    if (next.text == current_.text) return false;
    undo_.push_back(std::move(current_));
    if (undo_.size() > kMaxSteps) undo_.erase(undo_.begin());
    current_ = std::move(next);
    redo_.clear();
    return true;
}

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
