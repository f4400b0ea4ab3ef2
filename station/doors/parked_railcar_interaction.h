// ParkedRailcar_Interaction: the doors of a train parked in the station, opened and closed by
// the player with the E key while standing in this object's trigger volume. Each command slides
// the panels for 2 s, with a sound at the player's position; commands meanwhile are ignored.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/component_api.h"
#include "station/doors/door_panel.h"
#include "station/station_prompt.h"

namespace korvel {

class ParkedRailcar_Interaction : public Component {
  public:
    List<Ref<SceneObject>> railCars;  // made children of this object; at least one
    float speed = 1.2f;               // slide fraction per second of frame time
    Ref<Font> font;
    List<Ref<RightDoor>> rightDoors;
    List<Ref<LeftDoor>> leftDoors;  // paired with rightDoors by index
    bool opened = false;
    bool isMoving = false;  // commands are ignored while the doors move
    Ref<AudioClip> doorSlideOpen;
    Ref<AudioClip> doorSlideClose;
    Vector3 playerPosition;  // where the last command's sound played
    bool inZone = false;

    void BeforeFirstFrame() override;
    void EveryFrame() override;
    void OnBodyStay(Collider& other) override;
    void OnBodyLeave(Collider& other) override;
    void GuiPass() override;
    // Targets for opening (true) or closing (false) on every panel.
    void SetDoorVector(bool open);

    static void Describe(Fields<ParkedRailcar_Interaction>& f);

  private:
    void Command(Vector3 at);
    Sequence Snap();
    InteractPress press_;
};

}  // namespace korvel
