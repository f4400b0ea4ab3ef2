// The windshield overlay of the in-car view: a dirt spot appears at random intervals (and the
// HUD's clear button with it); ClearDirt starts a wipe in which the blades sweep
// 90° → 250° → 90° MaxCountIteration times while every spot fades, and at the end of the
// last sweep the spots are removed and the blades rest at 90°.
#pragma once

#include "engine/component_api.h"
#include "engine/widgets/widgets.h"

namespace korvel {

class Windshield : public Component {
  public:
    List<Ref<Sprite>> sprites;      // dirt images to choose from
    Ref<SceneObject> DirtPrefab;    // one spot: an object with a sprite widget
    Ref<SceneObject> DirtParent;    // the windshield area the spots go under
    List<Ref<SpriteWidget>> wiper;  // the blades
    float minTimer = 5;             // s, shortest interval between spots
    float maxTimer = 10;            // s, longest interval; also the postponement on clearing
    float maxTimerWiper = 5;        // s, one sweep
    int MaxCountIteration = 1;      // sweeps in one wipe; below 1 counts as 1
    List<Ref<SpriteWidget>> array;  // the spots on the windshield

    // Starts a wipe (from the next frame), postpones the next spot, hides the clear button.
    void ClearDirt();

    void BeforeFirstFrame() override;
    void EveryFrame() override;
    static void Describe(Fields<Windshield>& f);

    bool wiping() const { return timerWiper < maxTimerWiper; }
    float dirtTimer() const { return timer; }
    float bladeAngle() const { return angle; }
    int sweepsDone() const { return countIteration; }

  private:
    void AddDirt();
    void RemoveSpots();
    void SetBlades(float degrees);
    int Sweeps() const { return MaxCountIteration < 1 ? 1 : MaxCountIteration; }

    float timer = 0;       // s until the next spot
    float timerWiper = 0;  // s into the current sweep
    float angle = 90;      // the blades' angle, degrees
    int countIteration = 0;
};

}  // namespace korvel
