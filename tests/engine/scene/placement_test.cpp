/*
 * Checks how an object's local and world position, rotation and scale follow from each other
 * through a parent, a change of parent, and moves along its own or the world's axes. Each test
 * builds its own Engine, so no object carries over from one test to the next.
 */
#include <gtest/gtest.h>

#include "engine/component_api.h"

using namespace korvel;

namespace {

TEST(Placement, WorldFollowsParentRotationScaleAndPosition) {
    Engine engine;
    SceneObject& parent = engine.scene().CreateObject("P");
    parent.placement().SetPosition({10, 0, 0});
    parent.placement().SetEulerAngles({0, 90, 0});
    parent.placement().SetLocalScale({2, 2, 2});
    SceneObject& child = engine.scene().CreateObject("C", &parent);
    child.placement().SetLocalPosition({0, 0, 1});
    // Parent's forward (+z local) is world +x after a 90° turn; scale 2 doubles the offset.
    EXPECT_TRUE(ApproxEqual(child.placement().position(), {12, 0, 0}, 1e-4f));
    // The way back from world to local: the offset from the parent is (0, 0, -4), undoing the 90°
    // turn makes it (4, 0, 0), and undoing scale 2 leaves (2, 0, 0).
    child.placement().SetPosition({10, 0, -4});
    EXPECT_TRUE(ApproxEqual(child.placement().localPosition(), {2, 0, 0}, 1e-4f));
    EXPECT_TRUE(ApproxEqual(child.placement().forward(), {1, 0, 0}, 1e-4f));
}

TEST(Placement, ReparentingKeepsOrKeepsNotTheWorldPlacement) {
    Engine engine;
    SceneObject& a = engine.scene().CreateObject("A");
    a.placement().SetPosition({5, 0, 0});
    SceneObject& o = engine.scene().CreateObject("O");
    o.placement().SetPosition({1, 2, 3});
    o.SetParent(&a, true);
    EXPECT_TRUE(ApproxEqual(o.placement().position(), {1, 2, 3}));
    EXPECT_TRUE(ApproxEqual(o.placement().localPosition(), {-4, 2, 3}));
    // With false the local numbers stay as they are, so (-4, 2, 3) becomes the world position and
    // the object jumps.
    o.SetParent(nullptr, false);
    EXPECT_TRUE(ApproxEqual(o.placement().position(), {-4, 2, 3}));
    o.SetParent(&a);
    EXPECT_THROW(a.SetParent(&o), EngineError);  // a parent under its own child
}

TEST(Placement, LookAtTranslateAndRotate) {
    Engine engine;
    Placement& p = engine.scene().CreateObject("O").placement();
    p.LookAt({0, 0, -5});
    EXPECT_TRUE(ApproxEqual(p.forward(), {0, 0, -1}, 1e-5f));
    p.SetRotation(Quaternion::Identity());
    p.Rotate({0, 90, 0});
    p.Translate({0, 0, 2});  // own axes: forward is now +x
    EXPECT_TRUE(ApproxEqual(p.position(), {2, 0, 0}, 1e-5f));
    p.Translate({0, 0, 2}, Space::World);
    EXPECT_TRUE(ApproxEqual(p.position(), {2, 0, 2}, 1e-5f));
    EXPECT_NEAR(p.eulerAngles().y, 90, 1e-3);
}

}  // namespace
