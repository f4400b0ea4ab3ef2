// Scene files: JSON (comments allowed) listing objects with name, tag, layer, active flag,
// local placement, components with their declared fields, and children.
//
//   {"layers": {"Terrain": 8},
//    "objects": [{"name": "Game", "tag": "Untagged", "layer": "Default", "active": true,
//                 "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//                 "surviveLoads": false,
//                 "template": "Cars/Bot",          // optional: start as a copy of a template
//                 "components": [{"type": "KorvelGame", "enabled": true,
//                                 "fields": {"timeToGameOver": 60, "car": "World/Car"}}],
//                 "children": []}]}
//
// References name objects by path from the root ("World/Car"), templates as
// "template:Cars/Bot", and resources by path ("Sounds/tick"). A file with any fault loads
// nothing: the reader reports the file, the JSON path and the reason. An object template
// file has the same form with one "object" in place of "objects".
#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace korvel {

class Scene;
class SceneObject;

inline constexpr std::size_t kMaxSceneFileBytes = 64u << 20;
inline constexpr int kMaxSceneFileDepth = 64;

struct SceneFileResult {
    bool ok = false;
    std::string error;            // "file: /json/path: reason"
    SceneObject* root = nullptr;  // for templates: the object read
};

// Loads every object of the document into the scene, then delivers creation callbacks.
SceneFileResult LoadSceneFile(Scene& scene, const std::filesystem::path& file);
SceneFileResult LoadSceneText(Scene& scene, const std::string& text, const std::string& source);
// Reads an object template document as a new root object of the scene (no callbacks are
// delivered while the scene is suspended, as the template store is).
SceneFileResult LoadObjectText(Scene& scene, const std::string& text, const std::string& source);

// Every object (path, active, placement) and every declared field of every component.
nlohmann::json DumpScene(const Scene& scene);

// Reads a file of at most kMaxSceneFileBytes; false with a reason otherwise.
bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error);

}  // namespace korvel
