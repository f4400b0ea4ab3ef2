// ServiceDoor: a hinged door that the player opens and closes with E from within 3 units; the
// door swings smoothly about its vertical axis to its open or closed angle. The object's pivot
// is the hinge.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/component_api.h"
#include "station/station_prompt.h"

namespace korvel {

class ServiceDoor : public Component {
  public:
    static constexpr float kReach = 3;  // units between player and door to use it

    float doorOpenAngle = 90;   // degrees about y, local
    float doorClosedAngle = 0;  // degrees about y, local
    float speed = 10;           // swing fraction per second of frame time
    Ref<AudioClip> openSound;
    Ref<AudioClip> closeSound;
    Ref<Font> font;

    void OnCreate() override;
    void BeforeFirstFrame() override { LoadPromptFont(font); }
    void EveryFrame() override;
    void GuiPass() override;
    bool isOpen() const { return doorStatus; }
    bool isPlayerInRange() const { return playerInRange; }
    static void Describe(Fields<ServiceDoor>& f);

  private:
    Sequence Swing(Quaternion target);

    Quaternion doorOpen;
    Quaternion doorClosed;
    bool doorStatus = false;
    bool playerInRange = false;
    Ref<SceneObject> player;
};

}  // namespace korvel
