/*
 * Implements four small components that work independently, each from one engine hook: on
 * creation, before the first frame or in every frame. Their results show in described fields, in
 * the settings store or in the scene's objects.
 */
#include "app/sample/sample_components.h"

#include "engine/settings/settings_store.h"

namespace korvel {

void Blinker::BeforeFirstFrame() {
    StartSequence(Blink(), "Blink");
}

Sequence Blinker::Blink() {
    // The loop never ends by itself; the wait hands control back on each turn, and without it the
    // frame would hang. Waiting first keeps the target's starting state for one interval.
    for (;;) {
        co_await WaitSeconds{interval};
        target->SetActive(!target->activeSelf());
        ++blinks;
    }
}

void Blinker::Describe(Fields<Blinker>& f) {
    f.Field("target", &Blinker::target)
        .Field("interval", &Blinker::interval)
        .Field("blinks", &Blinker::blinks);
}

void Spawner::BeforeFirstFrame() {
    for (int i = 0; i < count; ++i) {
        // The first copy lands on the spawner itself; with spacing 2 the next are at x + 2 and x +
        // 4. The spawner's rotation turns the copies, not the row.
        Vector3 at = placement().position() + Vector3{spacing * static_cast<float>(i), 0, 0};
        CurrentScene().Copy(*original, &object(), at, placement().rotation());
        ++spawned;
    }
}

void Spawner::Describe(Fields<Spawner>& f) {
    f.Field("original", &Spawner::original).Field("count", &Spawner::count).Range(0, 1000);
    f.Field("spacing", &Spawner::spacing).Range(-10000, 10000).Field("spawned", &Spawner::spawned);
}

void Spinner::EveryFrame() {
    // Scaled by frame time, 90 degrees per second is 1.5 degrees in a 1/60 s frame.
    placement().Rotate(Vector3::Up(), degreesPerSecond * Time::frameTime());
}

void Spinner::Describe(Fields<Spinner>& f) {
    f.Field("degreesPerSecond", &Spinner::degreesPerSecond);
}

void LaunchCounter::OnCreate() {
    // A key not yet stored reads as 0, so the first run stores 1.
    launches = SettingsStore::GetInt(key, 0) + 1;
    SettingsStore::SetInt(key, launches);
}

void LaunchCounter::Describe(Fields<LaunchCounter>& f) {
    f.Field("key", &LaunchCounter::key).Field("launches", &LaunchCounter::launches);
}

void RegisterSampleComponents() {
    ComponentTypes::Register<Blinker>("Blinker");
    ComponentTypes::Register<Spawner>("Spawner");
    ComponentTypes::Register<Spinner>("Spinner");
    ComponentTypes::Register<LaunchCounter>("LaunchCounter");
}

}  // namespace korvel
