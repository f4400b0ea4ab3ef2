/*
 * Polls the engine's loading state in EveryFrame and switches the overlay when that state changes,
 * with isShown remembering the last switch. The level button starts the first label run; after
 * that a run starts its successor on the overlay component itself, under the name by which Hide
 * stops it. Show and Hide both put the bare label back.
 */
#include "services/loading_screen.h"

namespace korvel {

void LoadingScreen::OnCreate() {
    if (dontDestroy)
        ClaimSurvivingInstance(Instance, *this, true);
    else
        PublishInstance(Instance, *this);
    // Also on a copy that has just removed itself: its overlay must not show.
    loadingScreen->SetActive(false);
    loadingLabel->text = labelPerfix;
}

void LoadingScreen::EveryFrame() {
    const bool loading = Engine::Current().isLoading();
    if (loading && !isShown)
        Show();
    else if (!loading && isShown)
        Hide();
}

void LoadingScreen::Show() {
    loadingScreen->SetActive(true);
    isShown = true;
    loadingLabel->text = labelPerfix;
}

void LoadingScreen::Hide() {
    loadingScreen->SetActive(false);
    isShown = false;
    labelUpdateTimer = 0;
    loadingLabel->text = labelPerfix;
    currentPoints = 0;
    StopSequence("LabelUpdate");
}

Sequence LoadingScreen::LabelUpdate() {
    // A run may outlive this component (it runs on the button that started it).
    Ref<LoadingScreen> self = this;
    co_await WaitSeconds{labelUpdateTime};
    LoadingScreen* s = self.get();
    // Null when the overlay was destroyed during the wait.
    if (!s) co_return;
    s->currentPoints += 1;
    // With maxPoints 3 the label steps through one, two and three dots; the fourth step makes 4 >
    // 3 and returns to the bare label.
    if (s->currentPoints > s->maxPoints) {
        s->currentPoints = 0;
        s->loadingLabel->text = s->labelPerfix;
    } else {
        s->loadingLabel->text += ".";
    }
    s->StartSequence(s->LabelUpdate(), "LabelUpdate");
}

void LoadingScreen::Describe(Fields<LoadingScreen>& f) {
    f.Field("dontDestroy", &LoadingScreen::dontDestroy)
        .Field("loadingScreen", &LoadingScreen::loadingScreen);
    f.Field("loadingLabel", &LoadingScreen::loadingLabel)
        .Field("labelPerfix", &LoadingScreen::labelPerfix);
    f.Field("labelUpdateTime", &LoadingScreen::labelUpdateTime)
        .Field("isShown", &LoadingScreen::isShown);
    f.Operation("Show", &LoadingScreen::Show).Operation("Hide", &LoadingScreen::Hide);
}

}  // namespace korvel
