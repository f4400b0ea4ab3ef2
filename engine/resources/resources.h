// Resources: assets loaded from the resource folders (assets/resources by default) by path
// ("Sounds/tick", no extension) or all of one kind in a folder. Each kind registers the file
// suffixes it reads and a loader; loaded assets are cached and live until Clear().
//   object templates  .template.json     materials  .material.json
//   sprites           .png               fonts      .ttf
//   audio clips       .wav .ogg (registered by the audio service)
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/resources/asset.h"

namespace korvel {

class Scene;
class ObjectTemplate;

namespace Resources {

// A loader gives the asset, or null and may set `error` to say why.
using Loader =
    std::function<std::unique_ptr<Asset>(const std::filesystem::path& file, std::string& error)>;

void SetRoots(std::vector<std::filesystem::path> roots);
const std::vector<std::filesystem::path>& roots();
void RegisterKind(std::type_index kind, std::vector<std::string> suffixes, Loader loader);

// One asset by path and kind, or null (nothing logged: callers report their own failures).
// A load that reaches a file already being loaded (a template that includes itself, or two
// that include each other) gives null instead of recursing.
Asset* Load(std::string_view path, std::type_index kind);
// Why the last load of the path failed ("" when it did not, or the loader gave no reason):
// the loader's error, or the include chain ("A -> B -> A").
std::string FailureReason(std::string_view path, std::type_index kind);
// Every asset of the kind directly in the folder, sorted by file name; empty when the folder
// is missing. Files that fail to load are skipped with a warning.
std::vector<Asset*> LoadAll(std::string_view folder, std::type_index kind);
// Adds an asset made at run time (tests, generated meshes) under a path.
Asset& Add(std::string_view path, std::type_index kind, std::unique_ptr<Asset> asset);
// Forgets every asset (references to them turn absent) and empties the template store.
void Clear();

// The scene that holds the roots of object templates; it never runs callbacks.
Scene& TemplateStore();

template <typename T>
T* Load(std::string_view path) {
    return static_cast<T*>(Load(path, typeid(T)));
}
template <typename T>
std::vector<T*> LoadAll(std::string_view folder) {
    std::vector<T*> out;
    for (Asset* a : LoadAll(folder, typeid(T))) out.push_back(static_cast<T*>(a));
    return out;
}

// Registers the engine's own kinds (templates, materials, sprites, fonts).
void RegisterEngineKinds();

}  // namespace Resources
}  // namespace korvel
