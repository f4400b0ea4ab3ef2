// The driving scene of a design made from each of the game's driving scenes: the city from the
// design with traffic both ways, the cars at the start, every item or gate placed along the
// roads, the designer's terrain with respawn zones at its edges, "Menu" back to the designer,
// the shipped city's fixed props gone; anything but a driving scene is refused.
#include "designer/drive_scene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace korvel;
using nlohmann::json;

namespace {

json ReadScene(const std::string& name) {
    std::ifstream in(std::string(KORVEL_ASSETS_DIR "/scenes/") + name + ".scene.json");
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str(), nullptr, true, true);
}

const json* Named(const json& scene, const std::string& name) {
    for (const json& o : scene["objects"])
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

const json& Fields(const json& object, const std::string& type) {
    for (const json& c : object["components"])
        if (c["type"] == type) return c["fields"];
    static const json none = json::object();
    return none;
}

DriveSetup ASetup() {
    DriveSetup s;
    s.designFile = "/data/drive/design.city.json";
    s.start = {-494, 38.5f, -468};
    s.heading = 90;
    s.placeMinLength = 3000;
    s.terrain = {{-600, 0, -600}, {1200, 120, 1200}, 3, std::vector<float>(9, 0.25f), "Ground"};
    return s;
}

TEST(DriveScene, EachModeIsSetInTheDesign) {
    struct Case {
        std::string mode;
        std::size_t targets;
        std::string firstTarget;
    };
    for (const Case& c :
         {Case{"collect", 14, "World/Passengers/Spot0"}, Case{"fuel", 10, "World/Jerrycans/Spot0"},
          Case{"checkpoints", 10, "World/Gates/Gate0"}}) {
        SCOPED_TRACE(c.mode);
        std::string error;
        const json scene = DrivingSceneForDesign(ReadScene(c.mode), ASetup(), error);
        ASSERT_TRUE(scene.is_object()) << error;
        const json& city = Fields(*Named(scene, "City"), "CityFromDesign");
        EXPECT_EQ(city["designFile"], "/data/drive/design.city.json");
        EXPECT_EQ(city["bothWays"], true);
        EXPECT_EQ(city["offset"], json::array({0, 0, 0}));
        EXPECT_EQ((*Named(scene, "Cars"))["position"], json::array({-494, 38.5f, -468}));
        EXPECT_EQ((*Named(scene, "Cars"))["rotation"], json::array({0, 90, 0}));
        const json& place = Fields(*Named(scene, "Placement"), "PlaceAlongCircuit");
        ASSERT_EQ(place["targets"].size(), c.targets);
        EXPECT_EQ(place["targets"][0], c.firstTarget);
        EXPECT_EQ(place["minLength"], 3000);
        EXPECT_EQ(Fields(*Named(scene, "Pause"), "PauseMenu")["menuScene"], "designer");
        EXPECT_EQ(Named(scene, "Props"), nullptr);
        const json& zones = (*Named(scene, "Zones"))["children"];
        ASSERT_EQ(zones.size(), 4u);
        for (const json& z : zones)
            EXPECT_EQ(Fields(z, "PlayerRespawner")["respDistanceFromBorder"], kRespawnDistance);
        // The south zone faces north into the terrain, 15 m inside its edge, across its width.
        EXPECT_EQ(zones[0]["position"], json::array({0, 60, -600 + kRespawnInset}));
        EXPECT_EQ(zones[0]["scale"][0], 1200 - 2 * kRespawnInset);
        const json* terrain = Named(scene, "Terrain");
        ASSERT_NE(terrain, nullptr);
        EXPECT_EQ(Fields(*terrain, "TerrainCollider")["heights"].size(), 9u);
        EXPECT_EQ(Fields(*terrain, "TerrainRenderer")["material"], "Ground");
        EXPECT_EQ(scene["layers"]["Road"], 10);
    }
}

TEST(DriveScene, AnythingButADrivingSceneIsRefused) {
    for (const json& notDriving :
         {json(), json::array(), ReadScene("designer"), ReadScene("menu")}) {
        std::string error;
        EXPECT_TRUE(DrivingSceneForDesign(notDriving, ASetup(), error).is_null());
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
