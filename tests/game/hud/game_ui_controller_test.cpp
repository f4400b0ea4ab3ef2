/*
 * Checks the driving display by calling GameUIController's update methods directly and reading
 * back the label texts, the needle's rotation and the active state of the panels. The fixture
 * builds the display in code and connects each part by hand, and no test here steps a frame, so
 * every result comes from the call just made. One test loads the controller from scene text
 * instead, to cover its starting state.
 */
#include "game/hud/game_ui_controller.h"

#include <gtest/gtest.h>

#include "engine/component_api.h"
#include "engine/scene/scene_file.h"
#include "engine/widgets/widgets.h"
#include "game/hud/register_hud_components.h"

using namespace korvel;

namespace {

class Hud : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterHudComponents();
        RegisterWidgetComponents();
        Scene& s = engine.scene();
        ui = &s.CreateObject("HUD").AddComponent<GameUIController>();
        gear = &s.CreateObject("Gear").AddComponent<TextLabel>();
        distance = &s.CreateObject("Distance").AddComponent<TextLabel>();
        needle = &s.CreateObject("Needle");
        chooser = &s.CreateObject("Chooser");
        simple = &s.CreateObject("Simple");
        tilt = &s.CreateObject("Tilt");
        take = &s.CreateObject("Take");
        ui->gearLabel = gear;
        ui->distanceLabel = distance;
        ui->speedometerSprite = needle;
        ui->controlsContainer = chooser;
        ui->simpleControls = simple;
        ui->accelerometerControls = tilt;
        ui->buttonTake = take;
    }

    Engine engine;
    GameUIController* ui = nullptr;
    TextLabel* gear = nullptr;
    TextLabel* distance = nullptr;
    SceneObject* needle = nullptr;
    SceneObject* chooser = nullptr;
    SceneObject* simple = nullptr;
    SceneObject* tilt = nullptr;
    SceneObject* take = nullptr;
};

TEST_F(Hud, PublishesItselfAndTheLastOneWins) {
    EXPECT_EQ(GameUIController::Instance.get(), ui);
    // A newcomer simply replaces the published controller; unlike GameSettings, the earlier one
    // doesn't hold on to the slot.
    auto& second = engine.scene().CreateObject("HUD2").AddComponent<GameUIController>();
    EXPECT_EQ(GameUIController::Instance.get(), &second);
}

TEST_F(Hud, GearLabelShowsReverseParkOrTheGearAroundTheBand) {
    struct Case {
        int gear;
        float speed;
        const char* text;
    };
    // nStep 0.5: the band is open at both ends, and exactly -n shows the gear.
    const Case cases[] = {
        {2, -0.6f, "R"}, {2, -0.5f, "3"}, {2, -0.49f, "P"}, {2, 0.0f, "P"},
        {2, 0.49f, "P"}, {2, 0.5f, "3"},  {0, 12.0f, "1"},  {4, 30.0f, "5"},
    };
    // Gears count from zero and are shown plus one. With gear 2, -0.6 lies below -0.5 and gives R,
    // -0.49 lies inside the band and gives P, and -0.5 itself already shows 3.
    for (const Case& c : cases) {
        ui->UpdateGearLabel(c.gear, c.speed);
        EXPECT_EQ(gear->text, c.text) << "gear " << c.gear << " speed " << c.speed;
    }
    // A step of 2 widens the band to between -2 and 2, so 1.5 now parks where 0.5 was enough to
    // show the gear before.
    ui->nStep = 2;
    ui->UpdateGearLabel(1, 1.5f);
    EXPECT_EQ(gear->text, "P");
    ui->UpdateGearLabel(1, -2.5f);
    EXPECT_EQ(gear->text, "R");
}

TEST_F(Hud, TheHighestGearDoesNotOverflow) {
    // Adding one to the largest int would overflow, which is undefined for signed values, so the
    // sum has to be made in a wider type.
    ui->UpdateGearLabel(std::numeric_limits<int>::max(), 10);
    EXPECT_EQ(gear->text, "2147483648");
}

TEST_F(Hud, DistanceLabelShowsWholeMetres) {
    ui->UpdateDistanceLabel(1234);
    EXPECT_EQ(distance->text, "1234");
    ui->UpdateDistanceLabel(0);
    EXPECT_EQ(distance->text, "0");
}

TEST_F(Hud, NeedleTurnsWithSpeedAndStaysBetweenItsBounds) {
    ui->speedometerAngles = {90, -90};
    struct Case {
        float speed;
        float angle;
    };
    // 4.5 degrees per m/s down from 90; limited to [-90, 90]; reversing stays at 90.
    const Case cases[] = {{0, 90}, {10, 45}, {40, -90}, {200, -90}, {-5, 90}, {-100, 90}};
    // The first angle is the standstill value and the second the lower limit. Speed 10 gives 90 -
    // 45 = 45; speed 200 gives 90 - 900 = -810, raised to -90; speed -5 gives 112.5, cut to 90.
    for (const Case& c : cases) {
        ui->UpdateSpeedometer(c.speed);
        EXPECT_FLOAT_EQ(ui->needleRotation().z, c.angle) << "speed " << c.speed;
        EXPECT_TRUE(
            ApproxEqual(needle->placement().localRotation(), Quaternion::Euler(0, 0, c.angle)))
            << "speed " << c.speed;
    }
}

TEST_F(Hud, DefaultAnglesKeepTheNeedleAtTheirUpperValue) {
    // With (-132, 132) the lower-bound test wins for every speed above about -58.7 m/s.
    for (float speed : {-50.0f, 0.0f, 20.0f, 100.0f}) {
        // At -50 the angle is -132 + 225 = 93, still under the lower limit of 132, so it is raised
        // to that; higher speeds only take it further below.
        ui->UpdateSpeedometer(speed);
        EXPECT_FLOAT_EQ(ui->needleRotation().z, 132) << "speed " << speed;
    }
}

TEST_F(Hud, NeedleStartsAtTheStandstillAngleOfTheScene) {
    auto r = LoadSceneText(engine.scene(), R"({"objects": [{"name": "Dial", "components": [
        {"type": "GameUIController", "fields": {"speedometerAngles": [100, -20], "nStep": 1}}]}]})",
                           "dial");
    ASSERT_TRUE(r.ok) << r.error;
    auto* dial = engine.scene().FindByName("Dial")->GetComponent<GameUIController>();
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(GameUIController::Instance.get(), dial);
    // Neither a frame nor a speed update has run, so loading alone must set the angle, and only
    // after the scene's fields are in place.
    EXPECT_EQ(dial->needleRotation(), Vector3(0, 0, 100));
}

TEST_F(Hud, ControlSetsAndChooserPanelSwitch) {
    ui->OpenControlsChooser();
    EXPECT_TRUE(chooser->activeSelf());
    ui->CloseControlsChooser();
    EXPECT_FALSE(chooser->activeSelf());

    ui->SelectAcceleration();
    EXPECT_FALSE(simple->activeSelf());
    EXPECT_TRUE(tilt->activeSelf());
    ui->SelectSimpleControls();
    EXPECT_TRUE(simple->activeSelf());
    EXPECT_FALSE(tilt->activeSelf());

    // Hiding comes first, so the later check for a visible button can't pass just because it was
    // never hidden.
    ui->ButtonTakeSetActive(false);
    EXPECT_FALSE(take->activeSelf());
    ui->ButtonTakeSetActive(true);
    EXPECT_TRUE(take->activeSelf());
}

TEST_F(Hud, WidgetsReachTheOperationsByName) {
    // Operations are looked up by string, so a wrong or unregistered name still compiles and shows
    // up only at run time.
    EXPECT_TRUE(ComponentTypes::Invoke(*ui, "SelectAcceleration"));
    EXPECT_TRUE(tilt->activeSelf());
    EXPECT_FALSE(simple->activeSelf());
    EXPECT_TRUE(ComponentTypes::Invoke(*ui, "ButtonTakeSetActive", false));
    EXPECT_FALSE(take->activeSelf());
}

TEST_F(Hud, AMissingLabelIsReportedNotACrash) {
    ui->gearLabel = nullptr;
    EXPECT_THROW(ui->UpdateGearLabel(0, 0), EngineError);
}

}  // namespace
