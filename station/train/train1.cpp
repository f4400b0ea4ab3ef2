/*
 * Runs the train's cycle as timed sequences. A launch plays the arrival clip, waits, then shows
 * the train; a departure starts two sequences side by side, one for doors and sound, one for
 * movement and what follows it. playerInside, kept by the trigger callbacks, sets sound levels and
 * decides between reloading the scene and resetting the train. BeforeFirstFrame must come first,
 * as it looks up the animator, doors and sound source they use.
 */
#include "station/train/train1.h"

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/effects/animator.h"
#include "engine/gui/gui.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_component.h"
#include "station/doors/train_doors.h"
#include "station/station_prompt.h"
#include "station/train/camera_shake.h"
#include "station/train/ride_along.h"

namespace korvel {

namespace {

// Walks depth first, parent before children. An inactive object ends the descent, so nothing below
// it is collected.
template <typename T>
void CollectActive(const SceneObject& o, std::vector<T*>& out) {
    if (!o.activeInHierarchy()) return;
    for (T* t : o.GetComponents<T>()) out.push_back(t);
    for (const SceneObject* c : o.children()) CollectActive(*c, out);
}

}  // namespace

void Train1::BeforeFirstFrame() {
    anim = object().GetComponent<Animator>();
    td = object().GetComponent<TrainDoors>();
    current = object().GetComponent<AudioSource>();
    std::vector<Light*> found;
    CollectActive(object(), found);
    lights.clear();
    for (Light* l : found) lights.push_back(l);
    startPos = placement().position();
    // Hiding follows the collection of lights, because SetVisible switches only the lights already
    // in the list.
    SetVisible(false);
}

void Train1::SetVisible(bool visible) {
    for (auto& l : lights)
        if (l) l->SetEnabled(visible);
    // Renderers are gathered anew each time: the train's dressing may change between runs.
    std::vector<RenderComponent*> renderers;
    CollectActive(object(), renderers);
    for (RenderComponent* r : renderers) r->SetEnabled(visible);
}

void Train1::TrainLaunch() {
    StartSequence(LaunchTrain(20), "LaunchTrain");
}

Sequence Train1::LaunchTrain(float s) {
    mainPASystem->Stop();
    mainPASystem->clip = trainArriving;
    mainPASystem->Play();
    // The arrival clip plays for these 20 s while the train is still hidden.
    co_await WaitSeconds{s};
    SetVisible(true);
    anim->SetTrigger("LaunchTrain");
}

void Train1::TrainDepart() {
    if (playerInside) mainPASystem->volume = 0.2f;
    StartSequence(leaveStation(), "leaveStation");
    StartSequence(Depart(), "Depart");
}

Sequence Train1::leaveStation() {
    td->CloseDoors();
    // The doors get 3 s to close before they are secured, which leaves 1 s until Depart triggers
    // the movement at 4 s.
    co_await WaitSeconds{3};
    current->Stop();
    current->clip = leaving;
    current->Play();
    td->SecureDoors();
    td->doorsMoving = false;
}

Sequence Train1::Depart() {
    co_await WaitSeconds{4};
    anim->SetTrigger("depart");
    mainPASystem->clip = ambient;
    mainPASystem->Play();
    // Read once, 4 s after TrainDepart: stepping in or out later does not change which ending
    // runs.
    if (playerInside) {
        if (Camera* cam = Camera::main(); cam && !cam->object().GetComponent<CameraShake>()) {
            CameraShake& shake = cam->object().AddComponent<CameraShake>();
            shake.shakeAmount = 0.01f;
            // Switched off so that the enabling below runs OnEnabled, which saves the camera's
            // position at that moment as the centre of the shake.
            shake.SetEnabled(false);
        }
        if (auto* shake = CurrentScene().FindComponentOfType<CameraShake>())
            shake->SetEnabled(true);
        StartSequence(RestartLevel(), "RestartLevel");
    } else {
        StartSequence(DisableTrain(), "DisableTrain");
    }
}

Sequence Train1::RestartLevel() {
    co_await WaitSeconds{20};
    Engine::Current().LoadScene("demo");
}

Sequence Train1::DisableTrain() {
    // Hidden 4 + 30 = 34 s after TrainDepart. With a delay of 30 the next train shows at about
    // 29.7 + 20 = 49.7 s, well after this reset.
    co_await WaitSeconds{30};
    // Hidden before it is moved, so the jump back to the start is not seen.
    SetVisible(false);
    placement().SetPosition(startPos);
    anim->SetTrigger("reset");
    mainPASystem->volume = 1;
}

void Train1::MakeAnnouncementInsideTrain() {
    // Heard from the train's position by someone outside; for someone inside, OnBodyEnter has
    // already set the blend to 0.
    if (!playerInside) current->spatialBlend = 1;
    current->clip = announcement;
    current->Play();
}

void Train1::OnBodyEnter(Collider& other) {
    td->doorsMoving = false;
    playerInside = true;
    RideWith(other.object(), &object());
    mainPASystem->volume = 0.4f;
    current->volume = 1;
    current->spatialBlend = 0;
}

void Train1::OnBodyLeave(Collider& other) {
    RideWith(other.object(), nullptr);
    playerInside = false;
    current->volume = 0.6f;
    mainPASystem->volume = 0.9f;
    current->spatialBlend = 1;
}

void Train1::GuiPass() {
    if (!playerInside) return;
    GuiStyle style;
    style.fontSize = 22;
    style.color = Color::White();
    style.wordWrap = false;
    DrawUnclippedLabel(Rect(50, static_cast<float>(Screen::height()) - 50, 300, 45),
                       "If you remain inside the train, the level will be reloaded", style);
}

void Train1::Describe(Fields<Train1>& f) {
    f.Field("mainPASystem", &Train1::mainPASystem).Field("trainArriving", &Train1::trainArriving);
    f.Field("ambient", &Train1::ambient).Field("announcement", &Train1::announcement);
    f.Field("leaving", &Train1::leaving).Field("trainStopped", &Train1::trainStopped);
    f.Field("playerInside", &Train1::playerInside);
    f.Operation("TrainLaunch", &Train1::TrainLaunch);
    f.Operation("TrainDepart", &Train1::TrainDepart);
    f.Operation("MakeAnnouncementInsideTrain", &Train1::MakeAnnouncementInsideTrain);
}

}  // namespace korvel
