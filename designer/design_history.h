// DesignHistory: the designer's undo and redo, as whole states of the design (the same record
// as the design file, terrain left out) with the terrain's heights beside it, so that fitting
// the terrain to the roads is a step too. Each recorded step keeps the state before it; undoing
// hands that state back to be raised again, redoing the one after. States with the same
// heights share one copy of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "roadgraph/city/city_design.h"

namespace korvel {

class DesignHistory {
  public:
    static constexpr std::size_t kMaxSteps = 200;  // the oldest steps are forgotten past this

    // Starts over at this state: nothing to undo or redo.
    void Reset(CityDesign state, std::vector<float> heights = {});
    // The design and terrain heights as they stand after an edit: a step when either differs
    // from the last state (the redo list is then dropped). Returns whether it was a step.
    bool Record(CityDesign state, std::vector<float> heights = {});
    // The state before the last step (it becomes the current one), or null.
    const CityDesign* Undo();
    // The state the last undo left, or null.
    const CityDesign* Redo();

    std::size_t undoCount() const { return undo_.size(); }
    std::size_t redoCount() const { return redo_.size(); }
    const CityDesign& current() const { return current_.design; }
    // The terrain's heights in the current state (empty when none were given).
    const std::vector<float>& currentHeights() const { return *current_.heights; }

  private:
    using Heights = std::shared_ptr<const std::vector<float>>;
    struct State {
        CityDesign design;
        std::string text;  // the design's file text, to tell states apart
        Heights heights = std::make_shared<const std::vector<float>>();
    };
    static State Make(CityDesign design, std::vector<float> heights, const Heights& last);
    // The last state of `from` becomes the current one, the current one goes to `to`.
    const CityDesign* Step(std::vector<State>& from, std::vector<State>& to);

    State current_ = Make({}, {}, nullptr);
    std::vector<State> undo_, redo_;
};

}  // namespace korvel
