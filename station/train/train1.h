// Train1: the station's train and its endless cycle. Invisible while the station waits; the
// launch sequence announces it, shows it and starts its arrival animation; TrainDoors marks it
// stopped when the doors open; Timer makes it depart. A body inside its trigger volume rides
// along (it becomes a child of the train); if someone is aboard at departure the camera shakes
// and the scene "demo" reloads 20 s later, otherwise the train is hidden and reset 30 s later.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/component_api.h"

namespace korvel {

class Animator;
class AudioSource;
class Light;
class TrainDoors;

class Train1 : public Component {
  public:
    Ref<AudioSource> mainPASystem;  // the station's public-address system
    Ref<AudioClip> trainArriving;
    Ref<AudioClip> ambient;
    Ref<AudioClip> announcement;  // played inside the train while it stands at the platform
    Ref<AudioClip> leaving;
    bool trainStopped = false;  // at the platform with its doors open

    void BeforeFirstFrame() override;
    void OnBodyEnter(Collider& other) override;
    void OnBodyLeave(Collider& other) override;
    void GuiPass() override;

    void TrainLaunch();
    void TrainDepart();
    void MakeAnnouncementInsideTrain();

    bool isPlayerInside() const { return playerInside; }
    Vector3 startPosition() const { return startPos; }
    static void Describe(Fields<Train1>& f);

  private:
    Sequence LaunchTrain(float s);
    Sequence leaveStation();
    Sequence Depart();
    Sequence RestartLevel();
    Sequence DisableTrain();
    // Lights (the ones collected before the first frame) and every renderer under the train
    // object on active objects, on or off.
    void SetVisible(bool visible);

    List<Ref<Light>> lights;
    Vector3 startPos;
    bool playerInside = false;
    Ref<AudioSource> current;
    Ref<Animator> anim;
    Ref<TrainDoors> td;
};

}  // namespace korvel
