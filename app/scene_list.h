// The list of scenes the game knows, read from assets/scenes/scenes.json:
//   {"scenes": ["sample", "driving_collect", ...]}  ->  assets/scenes/<name>.scene.json
// A scene's position in the list is its number for "load the scene at position N".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/engine.h"

namespace korvel {

// Throws std::runtime_error naming the file and the reason.
std::vector<SceneEntry> ReadSceneList(const std::filesystem::path& scenesFolder);

}  // namespace korvel
