/*
 * Loads a passenger stop from scene text, then runs one frame to check that the file's fields, its
 * references between objects and the generator work together. Types and sprites are registered
 * before the load, because the text refers to both by name.
 */
#include <gtest/gtest.h>

#include "engine/component_api.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_file.h"
#include "game/hud/register_hud_components.h"
#include "game/items/passengers_generator.h"
#include "game/items/pick_up_item.h"
#include "game/items/pick_up_items_spawn.h"

using namespace korvel;

namespace {

// A passenger stop as a level designer writes it: two manual points, each with its item, and
// a generator that always places one. Every field name of the three types is read.
constexpr const char* kStops = R"({"objects": [
  {"name": "Stops", "components": [{"type": "PassengersGenerator",
      "fields": {"spawnPoints": ["StopA", "StopB"], "itemChance": 100}}]},
  {"name": "StopA", "components": [{"type": "PickUpItemsSpawn",
      "fields": {"itemModel": "StopA/Passenger", "manualSpawner": true, "timeToRespawn": 12}}],
   "children": [{"name": "Passenger", "position": [0, 0.5, 0], "components": [
      {"type": "SpriteRenderer"},
      {"type": "PickUpItem", "fields": {"NumberOfAnimals": 1, "variants": ["Looks/a", "Looks/b"],
          "renderer": "StopA/Passenger", "ItemSpawn": "StopA", "isBillBoard": false,
          "isRotate": true, "speedRotate": 90, "isMoved": true, "speedMove": 0.5,
          "minHeight": 0.25, "maxHeight": 0.75}}]}]},
  {"name": "StopB", "components": [{"type": "PickUpItemsSpawn",
      "fields": {"itemModel": "StopB/Passenger", "manualSpawner": true}}],
   "children": [{"name": "Passenger"}]}
]})";

TEST(ItemsSceneFile, StopsLoadWithTheirFieldsAndTheGeneratorPlacesOnePassenger) {
    Engine engine;
    RegisterHudComponents();
    ComponentTypes::Register<SpriteRenderer>("SpriteRenderer");
    // Resources are shared by the whole process, so they are cleared before and after to keep
    // sprites from leaking between tests.
    Resources::Clear();
    for (const char* name : {"Looks/a", "Looks/b"})
        Resources::Add(name, typeid(Sprite), std::make_unique<Sprite>());

    auto r = LoadSceneText(engine.scene(), kStops, "stops");
    ASSERT_TRUE(r.ok) << r.error;
    // Both stops have a child called Passenger, so only the full path identifies this one.
    auto* item = engine.scene().FindByPath("StopA/Passenger")->GetComponent<PickUpItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->NumberOfAnimals, 1);
    EXPECT_EQ(item->variants.size(), 2u);
    EXPECT_FLOAT_EQ(item->maxHeight, 0.75f);
    auto* a = engine.scene().FindByName("StopA")->GetComponent<PickUpItemsSpawn>();
    EXPECT_FLOAT_EQ(a->timeToRespawn, 12);
    auto* b = engine.scene().FindByName("StopB")->GetComponent<PickUpItemsSpawn>();
    EXPECT_FLOAT_EQ(b->timeToRespawn, 30);  // the default

    engine.Frame(1.0f / 60);  // no controller in this scene: the items report it, nothing breaks
    // Either stop may win the draw, so the test adds the two flags and expects exactly one,
    // without naming which.
    EXPECT_EQ((a->isSpawn ? 1 : 0) + (b->isSpawn ? 1 : 0), 1);
    // The scene gives the renderer no sprite; one of the two variants must have been assigned
    // during the frame, whichever stop was chosen.
    EXPECT_NE(item->renderer->sprite.get(), nullptr);

    const Json dump = DumpScene(engine.scene());
    // Writing the scene back out must keep the generator's field under the same name that loading
    // reads.
    EXPECT_NE(dump.dump().find("\"itemChance\""), std::string::npos);
    Resources::Clear();
}

}  // namespace
