// Windshield dirt and wipers: spots at random intervals with the clear button shown, and the
// wipe (sweeps of the blades 90° → 250° → 90°, the spots fading, then removed).
#include "world/windshield.h"

#include <gtest/gtest.h>

#include "engine/component_api.h"
#include "engine/widgets/widgets.h"
#include "game/hud/game_ui_controller.h"

using namespace korvel;

namespace {

constexpr float kDt = 0.125f;  // exact in binary, so sweeps end on a frame

class Wipers : public ::testing::Test {
  protected:
    Wipers() {
        RegisterWidgetComponents();
        Time::SetTimeScale(1);
        hud = &scene.CreateObject("HUD").AddComponent<GameUIController>();
        hud->buttonClear = &scene.CreateObject("Clear");
        hud->buttonClear->SetActive(false);
        SceneObject& glass = scene.CreateObject("Glass");
        SceneObject& spot = scene.CreateObject("Spot");
        spot.AddComponent<SpriteWidget>();  // the template, outside the windshield
        image = std::make_unique<Sprite>();
        w = &scene.CreateObject("Windshield").AddComponent<Windshield>();
        w->sprites = {image.get()};
        w->DirtPrefab = &spot;
        w->DirtParent = &glass;
        for (int i = 0; i < 2; ++i) {
            SceneObject& blade = scene.CreateObject("Blade" + std::to_string(i), &glass);
            w->wiper.push_back(&blade.AddComponent<SpriteWidget>());
        }
        w->MaxCountIteration = 2;
    }

    // Frames for `seconds`; returns how many spots were added meanwhile.
    int Run(float seconds) {
        int added = 0;
        for (float t = 0; t < seconds - 1e-4f; t += kDt) {
            const std::size_t before = Spots().size();
            engine.Frame(kDt);
            if (Spots().size() > before) ++added;
        }
        return added;
    }
    std::vector<SpriteWidget*> Spots() const {
        std::vector<SpriteWidget*> out;
        for (SceneObject* c : w->DirtParent->children())
            if (c->name() == "Spot" && !c->isPendingDestroy())
                out.push_back(c->GetComponent<SpriteWidget>());
        return out;
    }
    float BladeAngle(int i) const { return w->wiper[i]->placement().eulerAngles().z; }
    // Runs until the windshield holds n spots.
    void DirtUntil(std::size_t n) {
        for (int i = 0; i < 10000 && Spots().size() < n; ++i) engine.Frame(kDt);
        ASSERT_EQ(Spots().size(), n);
    }

    Engine engine;
    Scene& scene = engine.scene();
    GameUIController* hud = nullptr;
    Windshield* w = nullptr;
    std::unique_ptr<Sprite> image;
};

TEST_F(Wipers, DirtComesEveryFiveToTenSecondsAndShowsTheClearButton) {
    std::vector<float> times;
    float t = 0;
    for (int i = 0; i < 480; ++i) {  // 60 s
        const std::size_t before = Spots().size();
        engine.Frame(kDt);
        t += kDt;
        if (Spots().size() > before) times.push_back(t);
    }
    ASSERT_GE(times.size(), 6u);
    ASSERT_LE(times.size(), 12u);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 5 - 1e-3);
        EXPECT_LE(times[i] - times[i - 1], 10 + kDt + 1e-3);
    }
    EXPECT_TRUE(hud->buttonClear->activeSelf());
    // Every spot carries an image, covers the windshield and is one of the spots (the blades
    // under the same container are not).
    ASSERT_EQ(w->array.size(), times.size());
    for (const auto& spot : w->array) {
        EXPECT_EQ(spot->sprite.get(), image.get());
        const auto* anchor = spot->object().GetComponent<WidgetAnchor>();
        ASSERT_NE(anchor, nullptr);
        EXPECT_EQ(anchor->container.get(), w->DirtParent.get());
    }
}

TEST_F(Wipers, TwoSweepsFadeTheSpotsOverTenSecondsAndTheNextSpotComesFiveSecondsLater) {
    DirtUntil(2);
    w->ClearDirt();
    EXPECT_FALSE(hud->buttonClear->activeSelf());
    const std::vector<SpriteWidget*> spots = Spots();
    for (int sweep = 0; sweep < 2; ++sweep) {
        EXPECT_EQ(Run(2.5f), 0);
        EXPECT_NEAR(BladeAngle(0), 250, 1e-3);
        EXPECT_NEAR(BladeAngle(1), 250, 1e-3);
        EXPECT_NEAR(w->wiper[0]->placement().eulerAngles().x, 0, 1e-3);
        if (sweep == 0) {
            EXPECT_EQ(Run(2.5f), 0);
            EXPECT_NEAR(BladeAngle(0), 90, 1e-3);
            EXPECT_EQ(w->sweepsDone(), 1);
            for (SpriteWidget* s : spots) EXPECT_NEAR(s->alpha, 0.5f, 1e-5);
        }
    }
    EXPECT_EQ(Run(2.5f - kDt), 0);
    for (SpriteWidget* s : spots) EXPECT_NEAR(s->alpha, kDt / 10, 1e-5);
    engine.Frame(kDt);  // the end of the last sweep
    EXPECT_TRUE(Spots().empty());
    EXPECT_TRUE(w->array.empty());
    EXPECT_FLOAT_EQ(BladeAngle(0), 90);
    EXPECT_FALSE(w->wiping());
    EXPECT_EQ(Run(5 - kDt), 0);
    EXPECT_EQ(Run(kDt), 1);
}

TEST_F(Wipers, ClearingAgainRestartsTheSweepsAndAnEmptyWindshieldStillWipes) {
    engine.Frame(kDt);
    w->ClearDirt();  // nothing on it yet
    EXPECT_TRUE(w->wiping());
    Run(7.5f);
    EXPECT_EQ(w->sweepsDone(), 1);
    DirtUntil(1);
    w->ClearDirt();
    EXPECT_EQ(w->sweepsDone(), 0);
    const float alpha = Spots()[0]->alpha;
    Run(5);
    EXPECT_NEAR(Spots()[0]->alpha, alpha - 0.5f, 1e-4);  // not reset by the second clearing
    Run(5);
    EXPECT_TRUE(Spots().empty());
}

// With dirt due every second (the postponement is maxTimer too), spots come during the wipe:
// each starts opaque, fades at the wipe's rate and goes with the others at the end.
TEST_F(Wipers, SpotsAddedDuringAWipeFadeAndGoWithTheRest) {
    w->minTimer = w->maxTimer = 1;
    engine.Frame(kDt);
    w->ClearDirt();
    EXPECT_EQ(Run(1), 1);
    SpriteWidget* first = Spots().at(0);
    EXPECT_NEAR(first->alpha, 1 - kDt / 10, 1e-5);  // faded in the frame it came
    EXPECT_EQ(Run(9 - kDt), 8);
    EXPECT_NEAR(first->alpha, 0.1f, 1e-4);
    engine.Frame(kDt);
    EXPECT_TRUE(Spots().empty());
}

TEST_F(Wipers, NoImagesMakeNoSpotsAndNoSweepCountMeansOneSweep) {
    w->sprites.clear();
    Run(30);
    EXPECT_TRUE(Spots().empty());
    EXPECT_FALSE(hud->buttonClear->activeSelf());

    w->MaxCountIteration = 0;
    w->ClearDirt();
    Run(5);
    EXPECT_FALSE(w->wiping());
    EXPECT_FLOAT_EQ(BladeAngle(0), 90);
}

}  // namespace
