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

const CityDesign* DesignHistory::Undo() {
    if (undo_.empty()) return nullptr;
    redo_.push_back(std::move(current_));
    current_ = std::move(undo_.back());
    undo_.pop_back();
    return &current_.design;
}

const CityDesign* DesignHistory::Redo() {
    if (redo_.empty()) return nullptr;
    undo_.push_back(std::move(current_));
    current_ = std::move(redo_.back());
    redo_.pop_back();
    return &current_.design;
}

}  // namespace korvel
