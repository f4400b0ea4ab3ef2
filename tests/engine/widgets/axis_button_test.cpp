// On-screen driving controls: a button held down keeps its axis until it is let go.
#include "engine/widgets/axis_button.h"

#include <gtest/gtest.h>

#include "engine/component_api.h"
#include "engine/input/input.h"
#include "engine/widgets/widgets.h"

using namespace korvel;

namespace {

InputEvent Mouse(InputEvent::Type type, Vector2 at) {
    InputEvent e;
    e.type = type;
    e.position = at;
    return e;
}

}  // namespace

TEST(AxisButton, HoldingThePedalDrivesTheAxisUntilReleasedOrDisabled) {
    Input::Reset();
    Screen::SetSize(800, 600);
    Engine engine;
    AxisButton& pedal = engine.scene().CreateObject("Pedal").AddComponent<AxisButton>();
    pedal.rect = Rect(700, 450, 100, 150);  // bottom right corner of the screen
    pedal.axis = "Vertical";
    pedal.value = 1;
    const Vector2 onPedal{750, 600 - 500};  // mouse points count from the bottom left
    const Vector2 offPedal{100, 300};

    engine.Frame(0.02f, {Mouse(InputEvent::Type::MouseDown, offPedal)});
    EXPECT_FALSE(pedal.pressed);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);

    engine.Frame(0.02f, {Mouse(InputEvent::Type::MouseMove, onPedal)});
    EXPECT_TRUE(pedal.pressed);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1);

    engine.Frame(0.02f, {Mouse(InputEvent::Type::MouseUp, onPedal)});
    EXPECT_FALSE(pedal.pressed);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);

    engine.Frame(0.02f, {Mouse(InputEvent::Type::MouseDown, onPedal)});
    EXPECT_EQ(Input::GetAxis("Vertical"), 1);
    pedal.object().SetActive(false);  // a control switched off lets go at once
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
    Input::Reset();
}

// Anchored to the bottom right corner, the pedal stays under the thumb when the window grows.
TEST(AxisButton, AnAnchoredPedalFollowsItsCornerAtAnyWindowSize) {
    Input::Reset();
    Engine engine;
    SceneObject& o = engine.scene().CreateObject("Pedal");
    AxisButton& pedal = o.AddComponent<AxisButton>();
    WidgetAnchor& anchor = o.AddComponent<WidgetAnchor>();
    anchor.anchorMin = {1, 1};
    anchor.anchorMax = {1, 1};
    anchor.offsetMin = {-140, -180};
    anchor.offsetMax = {-20, -20};
    for (Vector2 size : {Vector2{800, 600}, Vector2{1920, 1080}}) {
        Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        EXPECT_EQ(pedal.ScreenRect(), Rect(size.x - 140, size.y - 180, 120, 160));
        const Vector2 thumb{size.x - 80, 100};  // from the bottom left
        engine.Frame(0.02f, {Mouse(InputEvent::Type::MouseDown, thumb)});
        EXPECT_TRUE(pedal.pressed) << size.x;
        engine.Frame(0.02f, {Mouse(InputEvent::Type::MouseUp, thumb)});
    }
    Screen::SetSize(1280, 720);
    Input::Reset();
}
