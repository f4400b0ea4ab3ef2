// TicketMachine: plays its ticketing sound when the player presses E in its trigger volume.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/component_api.h"
#include "station/station_prompt.h"

namespace korvel {

class TicketMachine : public Component {
  public:
    Ref<AudioClip> ticketing;
    Ref<Font> font;

    void BeforeFirstFrame() override { LoadPromptFont(font); }
    void EveryFrame() override;
    void OnBodyStay(Collider& other) override;
    // Any body leaving clears the zone, tagged or not.
    void OnBodyLeave(Collider& other) override;
    void GuiPass() override;
    bool isInZone() const { return inZone; }
    int tickets() const { return tickets_; }
    static void Describe(Fields<TicketMachine>& f);

  private:
    void Use();

    bool inZone = false;
    int tickets_ = 0;  // presses answered
    InteractPress press_;
};

}  // namespace korvel
