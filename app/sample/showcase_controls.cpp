/*
 * Draws two buttons in the GUI pass and acts on a click in the same call. A click raises its
 * counter and then starts the sound or the animation through the component's references.
 */
#include "app/sample/showcase_controls.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/effects/animator.h"
#include "engine/gui/gui.h"

namespace korvel {

void ShowcaseControls::GuiPass() {
    Gui& gui = CurrentGui();
    // This button spans x 20 to 180, which leaves a gap of 20 before the second one at 200.
    if (gui.Button(Rect(20, 160, 160, 36), "Play sound")) {
        ++soundClicks;
        speaker->PlayOnce(chime);
    }
    if (gui.Button(Rect(200, 160, 160, 36), "Run shuttle")) {
        ++runClicks;
        shuttle->SetTrigger(trigger);
    }
}

void ShowcaseControls::Describe(Fields<ShowcaseControls>& f) {
    f.Field("speaker", &ShowcaseControls::speaker).Field("chime", &ShowcaseControls::chime);
    f.Field("shuttle", &ShowcaseControls::shuttle).Field("trigger", &ShowcaseControls::trigger);
    f.Field("soundClicks", &ShowcaseControls::soundClicks)
        .Field("runClicks", &ShowcaseControls::runClicks);
}

void RegisterShowcaseComponents() {
    ComponentTypes::Register<ShowcaseControls>("ShowcaseControls");
}

}  // namespace korvel
