#include "engine/settings/settings_store.h"

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/settings/data_folder.h"
#include "engine/settings/durable_file.h"
#include "engine/settings/settings_format.h"

namespace korvel::SettingsStore {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "settings";

struct Store {
    fs::path folderOverride;
    std::optional<fs::path> file;  // resolved on first use
    bool loaded = false;
    // Off when a file exists that could be neither read nor moved aside: saving would replace
    // data nobody has seen, so changes stay in memory instead.
    bool mayWrite = true;
    SettingsFormat::Entries entries;
};

Store& State() {
    static Store store;
    return store;
}

const fs::path& ResolvedFile() {
    Store& s = State();
    if (!s.file) {
        fs::path folder = s.folderOverride.empty() ? DefaultDataFolder() : s.folderOverride;
        s.file = folder.empty() ? fs::path() : folder / kFileName;
    }
    return *s.file;
}

// A file that cannot be used is never deleted or overwritten: it is renamed so a person can
// still recover it, and the store starts empty.
void SetAside(const fs::path& file, const std::string& reason) {
    Store& s = State();
    std::string error;
    if (auto aside = MoveAside(file, "corrupt", error)) {
        Log::Warning("Settings file " + file.string() + " is unusable (" + reason + "); moved to " +
                     aside->string() + " and read as empty");
        return;
    }
    s.mayWrite = false;
    Log::Error("Settings file " + file.string() + " is unusable (" + reason +
               ") and could not be moved aside (" + error +
               "); settings are read as empty and will not be saved");
}

Store& Loaded() {
    Store& s = State();
    if (s.loaded) return s;
    s.loaded = true;
    s.mayWrite = true;
    s.entries.clear();
    const fs::path& file = ResolvedFile();
    if (file.empty()) return s;

    RemoveStaleTemporaries(file);
    std::string text, error;
    switch (ReadWholeFile(file, text, error)) {
        case ReadStatus::Missing:
            break;
        case ReadStatus::Failed:
            SetAside(file, error);
            break;
        case ReadStatus::Read: {
            SettingsFormat::Decoded decoded = SettingsFormat::Decode(text);
            if (decoded.ok())
                s.entries = std::move(decoded.entries);
            else
                SetAside(file, decoded.error);
            break;
        }
    }
    return s;
}

void Save(Store& s) {
    const fs::path& file = ResolvedFile();
    if (file.empty()) {
        Log::Error("Settings not saved: no data folder (set KORVEL_DATA_DIR or HOME)");
        return;
    }
    if (!s.mayWrite) {
        Log::Error("Settings not saved to " + file.string() +
                   ": the existing file could not be read and is left untouched");
        return;
    }
    std::string error;
    if (!WriteFileDurably(file, SettingsFormat::Encode(s.entries), error))
        Log::Error("Settings not saved to " + file.string() + ": " + error);
}

}  // namespace

int GetInt(std::string_view key, int defaultValue) {
    const Store& s = Loaded();
    auto it = s.entries.find(key);
    return it == s.entries.end() ? defaultValue : it->second;
}

void SetInt(std::string_view key, int value) {
    Store& s = Loaded();
    auto it = s.entries.find(key);
    if (it == s.entries.end())
        s.entries.emplace(std::string(key), value);
    else
        it->second = value;
    Save(s);
}

bool HasKey(std::string_view key) {
    const Store& s = Loaded();
    return s.entries.find(key) != s.entries.end();
}

void DeleteKey(std::string_view key) {
    Store& s = Loaded();
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return;
    s.entries.erase(it);
    Save(s);
}

void DeleteAll() {
    Store& s = Loaded();
    s.entries.clear();
    Save(s);
}

void SetFolder(const fs::path& folder) {
    Store& s = State();
    s.folderOverride = folder;
    s.file.reset();
    s.loaded = false;
    s.entries.clear();
}

fs::path FilePath() {
    return ResolvedFile();
}

}  // namespace korvel::SettingsStore
