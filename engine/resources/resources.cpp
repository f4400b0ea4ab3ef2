/*
 * Finds asset files below the root folders, runs the loader registered for their kind and owns the
 * results. Load and LoadAll both end in LoadFile, which caches each outcome by kind and path, so
 * one path gives the same pointer from either. Kinds and roots have to be set before anything can
 * be found on disk. Stored objects of templates live in a separate scene, and their assets only
 * refer to them. The shared state has no lock.
 */
#include "engine/resources/resources.h"

#include <algorithm>
#include <map>

#include "engine/core/log.h"
#include "engine/resources/basic_assets.h"
#include "engine/resources/object_template.h"
#include "engine/scene/field_json.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"

namespace korvel::Resources {

namespace fs = std::filesystem;

namespace {
struct Kind {
    std::vector<std::string> suffixes;
    Loader loader;
};
struct State {
    std::vector<fs::path> roots;
    std::map<std::type_index, Kind> kinds;
    // (kind, path) -> asset; null entries remember files that failed to load.
    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Asset>> cache;
    std::map<std::pair<std::type_index, std::string>, std::string> failures;
    // Files being loaded now, outermost first, to find include cycles.
    std::vector<std::pair<std::type_index, std::string>> loading;
    std::unique_ptr<Scene> templates;
};
State& S() {
    static State s;
    return s;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The size check comes first because the unsigned subtraction would wrap for a suffix longer
    // than the string.
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Resource paths are relative and never leave the resource roots.
bool SafeRelative(std::string_view path) {
    fs::path p{std::string(path)};
    if (p.is_absolute()) return false;
    // Whole components are compared, so "a/../b" is refused although it stays inside, while a file
    // named "a..b" passes.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// An asset learns the resource path it is known by; a template's root learns it too, so a
// reference to it is written back as "template:<path>".
void Stamp(Asset& asset, const std::string& path) {
    asset.SetPath(path);
    // A name given by the loader is kept; otherwise "Sounds/tick" is named "tick".
    if (asset.name().empty()) asset.SetName(fs::path(path).filename().string());
    if (auto* t = dynamic_cast<ObjectTemplate*>(&asset); t && t->root())
        t->root()->SetTemplatePath(path);
}

// Returns the cached asset or runs the loader once. A null entry counts as cached, so a file that
// failed is not tried again until Clear, even if it was corrected on disk.
Asset* LoadFile(const fs::path& file, const std::string& path, std::type_index kind,
                const Kind& k) {
    auto key = std::make_pair(kind, path);
    State& s = S();
    auto it = s.cache.find(key);
    if (it != s.cache.end()) return it->second.get();
    auto open = std::find(s.loading.begin(), s.loading.end(), key);
    if (open != s.loading.end()) {
        // The entry is stored only once its loader returns, so a cycle is found here.
        std::string chain;
        for (auto i = open; i != s.loading.end(); ++i)
            if (i->first == kind) chain += i->second + " -> ";
        // No cache entry is made here. The outer load of the same key is still running and settles
        // the matter: its success erases this text, its failure replaces it.
        s.failures[key] = "the files include each other: " + chain + path;
        return nullptr;
    }
    s.loading.push_back(key);
    std::string error;
    std::unique_ptr<Asset> asset;
    try {
        asset = k.loader(file, error);
    } catch (...) {
        // Without this the key would stay in the list and the next load of the file would be
        // reported as a cycle. Nothing is cached after a throw, so that load runs the loader
        // again.
        s.loading.pop_back();
        throw;
    }
    s.loading.pop_back();
    if (asset) {
        Stamp(*asset, path);
        s.failures.erase(key);
    } else {
        s.failures[key] = error;
    }
    // Taken before the move, which leaves the unique_ptr null.
    Asset* raw = asset.get();
    s.cache[key] = std::move(asset);
    return raw;
}
}  // namespace

void SetRoots(std::vector<fs::path> roots) {
    // Cached assets stay, so a path already loaded keeps its old file until Clear.
    S().roots = std::move(roots);
}
const std::vector<fs::path>& roots() {
    return S().roots;
}

void RegisterKind(std::type_index kind, std::vector<std::string> suffixes, Loader loader) {
    // Registering a kind again replaces its suffixes and loader.
    S().kinds[kind] = {std::move(suffixes), std::move(loader)};
}

Asset* Load(std::string_view path, std::type_index kind) {
    State& s = S();
    // Looked up before the kind and the path are checked, so an asset put in by Add is found even
    // when its kind has no loader.
    auto cached = s.cache.find({kind, std::string(path)});
    if (cached != s.cache.end()) return cached->second.get();
    auto k = s.kinds.find(kind);
    if (k == s.kinds.end() || !SafeRelative(path)) return nullptr;
    // The first root holding the name wins; of two files with the name ("tick.ogg",
    // "tick.wav") the one first by file name, as LoadAll picks it, so the order of the calls
    // never decides which file a path means.
    for (const fs::path& root : s.roots) {
        fs::path found;
        for (const std::string& suffix : k->second.suffixes) {
            // The suffix is appended, not swapped in as an extension, so "v1.2" becomes
            // "v1.2.png".
            fs::path file = root / (std::string(path) + suffix);
            std::error_code ec;
            if (fs::is_regular_file(file, ec) &&
                (found.empty() || file.filename() < found.filename()))
                found = file;
        }
        // The first root with a match settles it: if that file fails to load, the later roots are
        // not tried.
        if (!found.empty()) return LoadFile(found, std::string(path), kind, k->second);
    }
    // A missing file leaves no entry, so a later call searches the disk again and FailureReason
    // stays empty.
    return nullptr;
}

std::string FailureReason(std::string_view path, std::type_index kind) {
    State& s = S();
    auto it = s.failures.find({kind, std::string(path)});
    return it == s.failures.end() ? std::string() : it->second;
}

// Looks at the files directly in the folder, not in its subfolders, and returns them in order of
// their names without suffix. Files that fail are logged and left out.
std::vector<Asset*> LoadAll(std::string_view folder, std::type_index kind) {
    State& s = S();
    std::vector<Asset*> out;
    auto k = s.kinds.find(kind);
    if (k == s.kinds.end() || !SafeRelative(folder)) return out;
    std::map<std::string, fs::path> files;  // sorted by file name; the first root wins
    for (const fs::path& root : s.roots) {
        std::error_code ec;
        fs::path dir = root / std::string(folder);
        if (!fs::is_directory(dir, ec)) continue;
        // Sorted, so that of two files with one name ("tick.ogg", "tick.wav") the same one wins
        // on every machine.
        std::vector<fs::path> entries;
        for (const auto& entry : fs::directory_iterator(dir, ec))
            if (entry.is_regular_file()) entries.push_back(entry.path());
        std::sort(entries.begin(), entries.end());
        for (const fs::path& entry : entries) {
            std::string name = entry.filename().string();
            for (const std::string& suffix : k->second.suffixes)
                if (EndsWith(name, suffix)) {
                    // emplace keeps an existing entry, which is what lets the earlier root win.
                    // "rock.material.json" loses the 14 characters of its suffix and is entered as
                    // "rock".
                    files.emplace(name.substr(0, name.size() - suffix.size()), entry);
                    break;
                }
        }
    }
    // Builds the same key Load would use: "Sounds/tick" inside a folder, plain "tick" at the root
    // rather than "/tick".
    std::string prefix = folder.empty() ? "" : std::string(folder) + "/";
    for (const auto& [name, file] : files) {
        Asset* a = LoadFile(file, prefix + name, kind, k->second);
        if (a)
            out.push_back(a);
        else
            Log::Warning("Resources: \"" + file.string() + "\" could not be loaded" +
                         (s.failures[{kind, prefix + name}].empty()
                              ? ""
                              : ": " + s.failures[{kind, prefix + name}]));
    }
    return out;
}

// Takes ownership; the asset must not be null. Adding under a kind and path already in the cache
// destroys the asset held there, and with it the target of pointers handed out earlier.
Asset& Add(std::string_view path, std::type_index kind, std::unique_ptr<Asset> asset) {
    Stamp(*asset, std::string(path));
    Asset& ref = *asset;
    S().cache[{kind, std::string(path)}] = std::move(asset);
    return ref;
}

// Destroys all cached assets and the stored template objects, so raw pointers from Load, LoadAll
// and Add end here. Roots and kinds stay, and the next Load reads from disk again.
void Clear() {
    State& s = S();
    s.cache.clear();
    s.failures.clear();
    s.templates.reset();
}

// Made on first use and again after Clear, so the reference should not be kept across a Clear.
Scene& TemplateStore() {
    State& s = S();
    if (!s.templates) {
        s.templates = std::make_unique<Scene>();
        s.templates->Suspend();  // templates never run callbacks
    }
    return *s.templates;
}

void RegisterEngineKinds() {
    RegisterKind(typeid(ObjectTemplate), {".template.json"},
                 [](const fs::path& file, std::string& error) -> std::unique_ptr<Asset> {
                     std::string text;
                     if (!ReadTextFile(file, text, error)) {
                         error = file.string() + ": " + error;
                         return nullptr;
                     }
                     Scene& store = TemplateStore();
                     SceneFileResult r = LoadObjectText(store, text, file.string());
                     if (!r.ok) {
                         error = r.error;
                         return nullptr;
                     }
                     store.MarkTemplate(*r.root);
                     // The asset holds only a weak reference; the object itself belongs to the
                     // store.
                     return std::make_unique<ObjectTemplate>(*r.root);
                 });
    RegisterKind(typeid(Material), {".material.json"},
                 [](const fs::path& file, std::string& error) -> std::unique_ptr<Asset> {
                     std::string text;
                     if (!ReadTextFile(file, text, error)) {
                         error = file.string() + ": " + error;
                         return nullptr;
                     }
                     // Each key is optional: without it the material stays white, untextured or
                     // without named colours. The fields are written directly, not through
                     // SetColor, so a loaded material starts at version 0.
                     auto m = std::make_unique<Material>();
                     try {
                         Json j = ReadJson(text, kMaxSceneFileDepth);
                         if (j.contains("color"))
                             FieldCodec<Color>::Read(m->color, j["color"], FieldReader{});
                         if (j.contains("texture")) m->texture = j["texture"].get<std::string>();
                         if (j.contains("colors"))
                             for (auto it = j["colors"].begin(); it != j["colors"].end(); ++it)
                                 FieldCodec<Color>::Read(m->colors[it.key()], *it, FieldReader{});
                     } catch (const JsonReadError& e) {
                         // An empty path means the document as a whole and is shown as "/".
                         error = file.string() + ": " + (e.path.empty() ? "/" : e.path) + ": " +
                                 e.reason;
                         return nullptr;
                     } catch (const std::exception& e) {
                         // Other exceptions become an error text too, so LoadFile records a
                         // failure instead of passing the exception on to the caller.
                         error = file.string() + ": " + e.what();
                         return nullptr;
                     }
                     return m;
                 });
    RegisterKind(typeid(Sprite), {".png"},
                 [](const fs::path& file, std::string&) -> std::unique_ptr<Asset> {
                     // Only the path is noted. The image is read when a texture is first asked
                     // for, so a damaged file still loads as a sprite, and size stays unset until
                     // then.
                     auto s = std::make_unique<Sprite>();
                     s->file = file;
                     return s;
                 });
    RegisterKind(typeid(Font), {".ttf"},
                 [](const fs::path& file, std::string&) -> std::unique_ptr<Asset> {
                     // As with sprites, the file is not opened here, so a broken font does not
                     // show up as a load failure.
                     auto f = std::make_unique<Font>();
                     f->file = file;
                     return f;
                 });
}

}  // namespace korvel::Resources
