// The overlay shown while the engine loads a scene: it shows itself when a load begins and
// hides itself when the load is over, with a "Loading" label whose dots step on scaled time
// (LabelUpdate, started by the level buttons). With dontDestroy it survives scene loads and the
// first one wins; later copies hide their overlay and remove themselves.
#pragma once

#include <string>

#include "engine/component_api.h"
#include "engine/widgets/widgets.h"

namespace korvel {

class LoadingScreen : public Component {
  public:
    static inline Ref<LoadingScreen> Instance;

    bool dontDestroy = false;
    Ref<SceneObject> loadingScreen;  // the overlay
    Ref<TextLabel> loadingLabel;
    std::string labelPerfix = "Loading";
    float labelUpdateTime = 1;  // seconds of scaled time between two label steps
    bool isShown = false;

    void OnCreate() override;
    void EveryFrame() override;

    void Show();
    // Hides the overlay and stops the label runs started by name on this component.
    void Hide();
    // One label step after labelUpdateTime seconds, then a new run by name on this component.
    Sequence LabelUpdate();

    int dots() const { return currentPoints; }

    static void Describe(Fields<LoadingScreen>& f);

  private:
    float labelUpdateTimer = 0;  // reset by Hide; nothing reads it
    int currentPoints = 0;
    int maxPoints = 3;
};

}  // namespace korvel
