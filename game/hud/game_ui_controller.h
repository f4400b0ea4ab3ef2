// The heads-up display of a driving scene: gear letter, distance counter, speedometer needle,
// the choice between the two on-screen control sets, and the take and clear buttons that other
// components switch. The game controller feeds it every playing frame; widgets call the rest.
#pragma once

#include "engine/component_api.h"
#include "engine/widgets/widgets.h"

namespace korvel {

class GameUIController : public Component {
  public:
    // The display of the current scene (the last one created wins).
    static inline Ref<GameUIController> Instance;

    Ref<SceneObject> controlsContainer;
    Ref<SceneObject> accelerometerControls;
    Ref<SceneObject> simpleControls;
    Ref<TextLabel> gearLabel;
    Ref<TextLabel> distanceLabel;
    Ref<SceneObject> speedometerSprite;    // the needle; turned about its local z axis
    Vector2 speedometerAngles{-132, 132};  // x: angle at standstill, y: at the dial's end (deg)
    float nStep = 0.5f;                    // speed band around zero showing park, m/s
    Ref<SceneObject> buttonTake;
    Ref<SceneObject> buttonClear;

    void OnCreate() override;

    // gearValue: the vehicle's gear (shown plus one); speedValue: m/s, negative reversing.
    void UpdateGearLabel(int gearValue, float speedValue);
    // value: metres covered; shown as a whole number.
    void UpdateDistanceLabel(int value);
    // value: the car's speed, m/s.
    void UpdateSpeedometer(float value);
    void OpenControlsChooser();
    void CloseControlsChooser();
    void SelectAcceleration();
    void SelectSimpleControls();
    void ButtonTakeSetActive(bool _active);

    // The needle's local Euler angles, degrees (x and y stay 0).
    const Vector3& needleRotation() const { return speedometerRotation; }

    static void Describe(Fields<GameUIController>& f);

  private:
    Vector3 speedometerRotation{0, 0, 0};
};

}  // namespace korvel
