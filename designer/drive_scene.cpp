/*
 * Edits a parsed scene as a JSON tree and returns the result; nothing is loaded or run here. The
 * small helpers find objects and components by name or build new ones, and DrivingSceneForDesign
 * applies them to its own copy of the scene. It checks the required objects first, then changes
 * existing objects through pointers into the "objects" array, and only afterwards removes and adds
 * array entries, since that can invalidate those pointers.
 */
#include "designer/drive_scene.h"

#include <algorithm>

namespace korvel {

namespace {

using Json = nlohmann::json;

Json Vec(Vector3 v) {
    return Json::array({v.x, v.y, v.z});
}

// Returns the first match as a pointer into the array, or null. The pointer lasts only until the
// array grows or loses entries.
Json* Named(Json& objects, const std::string& name) {
    for (Json& o : objects)
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

Json* ComponentOf(Json& object, const std::string& type) {
    // Indexing a missing key on a mutable object would insert a null "components", so a lookup
    // alone could alter the scene.
    if (!object.contains("components")) return nullptr;
    for (Json& c : object["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

Json Component(const std::string& type, Json fields) {
    return {{"type", type}, {"fields", std::move(fields)}};
}

// A trigger box along one edge of the terrain, facing into it.
Json RespawnZone(const std::string& name, Vector3 centre, float yaw, float length, float height) {
    return {{"name", name},
            {"position", Vec(centre)},
            {"rotation", Json::array({0, yaw, 0})},
            {"scale", Json::array({length, height, 4})},
            {"components", Json::array({Component("BoxCollider", {{"isTrigger", true}}),
                                        Component("PlayerRespawner", {{"respDistanceFromBorder",
                                                                       kRespawnDistance}})})}};
}

Json EdgeZones(const DriveTerrain& t) {
    // With origin.y 0 and size.y 100 the centre is 50 and the height 200, so a zone reaches from
    // -50 to 150, beyond the terrain's range both ways.
    const float y = t.origin.y + t.size.y / 2, height = t.size.y * 2;
    const float x0 = t.origin.x + kRespawnInset, x1 = t.origin.x + t.size.x - kRespawnInset;
    const float z0 = t.origin.z + kRespawnInset, z1 = t.origin.z + t.size.z - kRespawnInset;
    const float mx = (x0 + x1) / 2, mz = (z0 + z1) / 2;
    // Length lies along the box's local x, so the west and east zones are turned by 90 and 270
    // degrees to run along z.
    return Json::array({RespawnZone("SouthEdge", {mx, y, z0}, 0, x1 - x0, height),
                        RespawnZone("NorthEdge", {mx, y, z1}, 180, x1 - x0, height),
                        RespawnZone("WestEdge", {x0, y, mz}, 90, z1 - z0, height),
                        RespawnZone("EastEdge", {x1, y, mz}, 270, z1 - z0, height)});
}

Json TerrainObject(const DriveTerrain& t) {
    Json collider = {{"resolution", t.resolution}, {"size", Vec(t.size)}, {"heights", t.heights}};
    Json components = Json::array({Component("TerrainCollider", std::move(collider))});
    if (!t.material.empty())
        components.push_back(Component("TerrainRenderer", {{"material", t.material}}));
    else
        components.push_back({{"type", "TerrainRenderer"}});
    return {{"name", "Terrain"},
            {"tag", "Terrain"},
            {"layer", "Terrain"},
            {"position", Vec(t.origin)},
            {"components", std::move(components)}};
}

}  // namespace

Json DrivingSceneForDesign(Json scene, const DriveSetup& setup, std::string& error) {
    // All checks come before the first edit. A failure returns a null JSON value with the reason
    // in error; success leaves error untouched.
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        error = "not a scene";
        return {};
    }
    Json& objects = scene["objects"];
    Json* city = Named(objects, "City");
    Json* loader = city ? ComponentOf(*city, "CityFromDesign") : nullptr;
    Json* cars = Named(objects, "Cars");
    Json* world = Named(objects, "World");
    if (!loader || !cars || !world) {
        error = "not a driving scene of the game (no City, Cars or World)";
        return {};
    }
    Json& fields = (*loader)["fields"];
    fields["designFile"] = setup.designFile;
    fields["offset"] = Vec({});
    fields["bothWays"] = true;
    (*cars)["position"] = Vec(setup.start);
    (*cars)["rotation"] = Json::array({0, setup.heading, 0});

    // Every item or gate of the mode, in order, along the circuit through the start.
    Json targets = Json::array();
    // Paths follow the file order of groups and items, in the form "World/group/item"; a missing
    // "children" simply adds none.
    for (const Json& group : world->value("children", Json::array()))
        for (const Json& item : group.value("children", Json::array()))
            targets.push_back("World/" + group.value("name", "") + "/" + item.value("name", ""));
    // From here on objects are optional: a scene without one skips that step without an error.
    if (Json* placement = Named(objects, "Placement")) {
        (*placement)["components"] = Json::array();
        if (!targets.empty())
            (*placement)["components"].push_back(
                Component("PlaceAlongCircuit", {{"near", "Cars"},
                                                {"minLength", setup.placeMinLength},
                                                {"startDistance", 40},
                                                {"targets", std::move(targets)}}));
    }
    if (Json* traffic = Named(objects, "City traffic"))
        if (Json* c = ComponentOf(*traffic, "CityTraffic")) (*c)["fields"]["everyNth"] = 1;
    if (Json* pause = Named(objects, "Pause"))
        if (Json* c = ComponentOf(*pause, "PauseMenu"))
            (*c)["fields"]["menuScene"] = setup.menuScene;
    if (Json* zones = Named(objects, "Zones")) (*zones)["children"] = EdgeZones(setup.terrain);
    // This must follow the last use of the pointers from Named, as erasing shifts entries and
    // push_back may reallocate. Every "Props" entry goes, not just the first.
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const Json& o) { return o.value("name", "") == "Props"; }),
                  objects.end());
    objects.push_back(TerrainObject(setup.terrain));
    // The layers the road graph tags the city with, as the designer scene has them.
    Json& layers = scene["layers"];
    if (!layers.is_object()) layers = Json::object();
    // Numbers the scene already has win: a "Road" set to 12 stays 12.
    for (const auto& [name, number] :
         {std::pair{"Terrain", 8}, {"Cell", 9}, {"Road", 10}, {"Node", 11}})
        if (!layers.contains(name)) layers[name] = number;
    return scene;
}

}  // namespace korvel
