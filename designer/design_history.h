// DesignHistory: the designer's undo and redo, as whole states of the design (the same record
// as the design file, terrain left out). Each recorded step keeps the state before it; undoing
// hands that state back to be raised again, redoing the one after.
#pragma once

#include <string>
#include <vector>

#include "roadgraph/city/city_design.h"

namespace korvel {

class DesignHistory {
  public:
    static constexpr std::size_t kMaxSteps = 200;  // the oldest steps are forgotten past this

    // Starts over at this state: nothing to undo or redo.
    void Reset(CityDesign state);
    // The design as it stands after an edit: a step when it differs from the last state
    // (the redo list is then dropped). Returns whether it was a step.
    bool Record(CityDesign state);
    // The state before the last step (it becomes the current one), or null.
    const CityDesign* Undo();
    // The state the last undo left, or null.
    const CityDesign* Redo();

    std::size_t undoCount() const { return undo_.size(); }
    std::size_t redoCount() const { return redo_.size(); }
    const CityDesign& current() const { return current_.design; }

  private:
    struct State {
        CityDesign design;
        std::string text;  // the design's file text, to tell states apart
    };
    static State Make(CityDesign design);
    // The last state of `from` becomes the current one, the current one goes to `to`.
    const CityDesign* Step(std::vector<State>& from, std::vector<State>& to);

    State current_ = Make({});
    std::vector<State> undo_, redo_;
};

}  // namespace korvel
