#include "world/windshield.h"

#include <algorithm>
#include <functional>

#include "game/hud/game_ui_controller.h"

namespace korvel {

namespace {

constexpr float kRestAngle = 90;    // degrees
constexpr float kSweepAngle = 160;  // degrees from rest to the far end of a sweep

void ShowClearButton(bool shown) {
    const GameUIController* hud = GameUIController::Instance.get();
    if (hud && hud->buttonClear) hud->buttonClear->SetActive(shown);
}

}  // namespace

void Windshield::BeforeFirstFrame() {
    timer = Random::Range(minTimer, maxTimer);
    timerWiper = maxTimerWiper;
}

void Windshield::EveryFrame() {
    const float dt = Time::frameTime();
    timer -= dt;
    if (timer <= 0) {
        AddDirt();
        timer = Random::Range(minTimer, maxTimer);
    }
    if (!(timerWiper < maxTimerWiper)) return;

    timerWiper += dt;
    const float half = maxTimerWiper * 0.5f;
    const float s = timerWiper <= half ? timerWiper / half : 1 - (timerWiper - half) / half;
    angle = s * kSweepAngle + kRestAngle;
    SetBlades(angle);
    // A spot opaque when the wipe starts is transparent when it ends.
    const float fade = dt / (maxTimerWiper * static_cast<float>(Sweeps()));
    for (const Ref<SpriteWidget>& spot : array)
        if (SpriteWidget* w = spot.get()) w->alpha = std::max(0.0f, w->alpha - fade);

    if (timerWiper >= maxTimerWiper) {
        ++countIteration;
        if (countIteration < Sweeps()) {
            timerWiper = 0;
            timer = maxTimer;
        } else {
            RemoveSpots();
            angle = kRestAngle;
            SetBlades(angle);
        }
    }
}

void Windshield::ClearDirt() {
    timerWiper = 0;
    countIteration = 0;
    timer = maxTimer;
    ShowClearButton(false);
    // A sweep of no length has nothing to animate: the windshield is clear at once.
    if (!(maxTimerWiper > 0)) RemoveSpots();
}

void Windshield::AddDirt() {
    // No image, no template or no windshield: no spot (an empty spot would be a blank square).
    if (sprites.empty() || !DirtPrefab || !DirtParent) return;
    SceneObject& parent = *DirtParent;
    SceneObject& spot = object().scene().Copy(*DirtPrefab, &parent);
    if (auto* w = spot.GetComponentInChildren<SpriteWidget>()) {
        w->sprite = sprites[Random::Range(0, sprites.Count())];
        SceneObject& owner = w->object();
        auto* anchor = owner.GetComponent<WidgetAnchor>();
        if (!anchor) {
            // Without anchors of its own the spot covers the whole windshield.
            anchor = &owner.AddComponent<WidgetAnchor>();
            anchor->anchorMin = {0, 0};
            anchor->anchorMax = {1, 1};
            anchor->offsetMin = anchor->offsetMax = {0, 0};
        }
        anchor->container = &parent;
    }
    spot.placement().SetLocalScale({1, 1, 1});

    // Every sprite widget below the windshield area is a spot; the area's own image and the
    // blades (when they sit under it) are not, or a wipe would destroy them.
    array.clear();
    std::function<void(const SceneObject&)> gather = [&](const SceneObject& o) {
        for (SceneObject* child : o.children()) {
            if (!child->activeInHierarchy()) continue;
            for (SpriteWidget* w : child->GetComponents<SpriteWidget>()) {
                const bool blade =
                    std::find(wiper.begin(), wiper.end(), Ref<SpriteWidget>(w)) != wiper.end();
                if (!blade) array.push_back(w);
            }
            gather(*child);
        }
    };
    gather(parent);
    ShowClearButton(true);
}

void Windshield::RemoveSpots() {
    Scene& scene = object().scene();
    for (const Ref<SpriteWidget>& spot : array)
        if (SpriteWidget* w = spot.get()) scene.Destroy(w->object());
    array.clear();
}

void Windshield::SetBlades(float degrees) {
    for (const Ref<SpriteWidget>& blade : wiper)
        if (SpriteWidget* w = blade.get())
            w->placement().SetRotation(Quaternion::Euler(0, 0, degrees));
}

void Windshield::Describe(Fields<Windshield>& f) {
    using W = Windshield;
    f.Field("sprites", &W::sprites).Field("DirtPrefab", &W::DirtPrefab);
    f.Field("DirtParent", &W::DirtParent).Field("wiper", &W::wiper);
    f.Field("minTimer", &W::minTimer).Field("maxTimer", &W::maxTimer);
    f.Field("maxTimerWiper", &W::maxTimerWiper).Field("MaxCountIteration", &W::MaxCountIteration);
    f.Field("array", &W::array);
    f.Operation("ClearDirt", &W::ClearDirt);
}

}  // namespace korvel
