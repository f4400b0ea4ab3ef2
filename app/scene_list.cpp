/*
 * Reads scenes.json from the folder and turns its names into entries with paths, in file order. A
 * fault throws at once, so the caller gets the full list or none.
 */
#include "app/scene_list.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/scene/scene_file.h"

namespace korvel {

std::vector<SceneEntry> ReadSceneList(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "scenes.json";
    std::string text, error;
    if (!ReadTextFile(file, text, error)) throw std::runtime_error(file.string() + ": " + error);
    // Parse exceptions are turned off and comments allowed; bad JSON comes back as a discarded
    // value, which the next check reports with the file name.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("scenes") ||
        !doc["scenes"].is_array())
        throw std::runtime_error(file.string() + ": expected {\"scenes\": [names...]}");
    std::vector<SceneEntry> list;
    for (const auto& n : doc["scenes"]) {
        // The type is tested first because reading a non-string as text would throw a different
        // error. Barring both slashes keeps each path directly inside the folder.
        if (!n.is_string() || n.get<std::string>().empty() ||
            n.get<std::string>().find_first_of("/\\") != std::string::npos)
            throw std::runtime_error(file.string() + ": scene names are plain, non-empty names");
        list.push_back({n.get<std::string>(), folder / (n.get<std::string>() + ".scene.json")});
    }
    return list;
}

}  // namespace korvel
