// Timer: the countdown bar of the station. Counts down `delay` seconds to the next train,
// launches it, then drains the bar over the train's stop (about 19.8 s) and makes it depart.
// Runs in the physics step. `delay` must be at least about 14 s, or the departed train's reset
// hides the next one; the station uses 30 s or more.
#pragma once

#include "engine/component_api.h"
#include "engine/widgets/widgets.h"

namespace korvel {

class Train1;

class Timer : public Component {
  public:
    static constexpr Color kYellow{1, 0.92156863f, 0.015686275f, 1};

    Ref<FillImage> bar;
    Ref<UiText> text;
    float delay = 30;  // seconds of countdown to the next train

    void BeforeFirstFrame() override;
    void PhysicsStep() override;
    bool isStarting() const { return starting; }
    static void Describe(Fields<Timer>& f);

  private:
    Sequence InsideTrainAnnouncement();
    void SetFill(float fill);
    float Fill() const { return bar ? bar->fillAmount : 0; }
    void SetText(const char* line);
    void SetYellow();

    Ref<Train1> train;
    bool starting = true;
    bool isSet = false;
};

}  // namespace korvel
