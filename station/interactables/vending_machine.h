// VendingMachine: plays its sound and drops a soda can (a copy of its template, under the
// machine at (0.2, 0.55, 0.3)) when the player presses E in its trigger volume. A machine
// without its template or clip says so once and does nothing.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/component_api.h"
#include "station/station_prompt.h"

namespace korvel {

class VendingMachine : public Component {
  public:
    static constexpr Vector3 kCanPosition{0.2f, 0.55f, 0.3f};

    Ref<SceneObject> sodaPrefab;
    Ref<AudioClip> vendingMachine;
    Ref<Font> font;

    void BeforeFirstFrame() override;
    void EveryFrame() override;
    void OnBodyStay(Collider& other) override;
    void OnBodyLeave(Collider& other) override;
    void GuiPass() override;
    bool isInZone() const { return inZone; }
    static void Describe(Fields<VendingMachine>& f);

  private:
    void Use();

    bool inZone = false;
    InteractPress press_;
};

}  // namespace korvel
