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
    // Off when a file exists that could not be read (permission, I/O error): saving would
    // replace data nobody has seen, so changes stay in memory instead.
    bool mayWrite = true;
    SettingsFormat::Entries entries;
    // What this process changed since its last successful save (nothing: deleted), merged
    // into the file as it is on disk at save time, so two processes sharing the folder keep
    // each other's keys. `cleared`: DeleteAll came first.
    std::map<std::string, std::optional<int>, std::less<>> changes;
    bool cleared = false;
    int togetherDepth = 0;  // open WriteTogether scopes; the save waits for the outermost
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

fs::path FolderOf(const fs::path& file) {
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

// A file that can never be a settings file is not deleted or overwritten: it is renamed so a
// person can still recover it, and the store starts empty.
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

// Reads the file as it is now. False when it exists but cannot be read: it is then left where
// it is (it may be fine, only not readable by us now), reported, and never written over.
bool ReadFile(const fs::path& file, SettingsFormat::Entries& entries) {
    entries.clear();
    std::string text, error;
    switch (ReadWholeFile(file, text, error)) {
        case ReadStatus::Missing:
            return true;
        case ReadStatus::Unreadable:
            Log::Error("Settings file " + error +
                       "; it is left as it is, settings are read as empty and will not be saved");
            return false;
        case ReadStatus::Unusable:
            SetAside(file, error);
            return true;
        case ReadStatus::Read: {
            SettingsFormat::Decoded decoded = SettingsFormat::Decode(text);
            if (decoded.ok())
                entries = std::move(decoded.entries);
            else
                SetAside(file, decoded.error);
            return true;
        }
    }
    return true;
}

Store& Loaded() {
    Store& s = State();
    if (s.loaded) return s;
    s.loaded = true;
    s.mayWrite = true;
    s.entries.clear();
    s.changes.clear();
    s.cleared = false;
    const fs::path& file = ResolvedFile();
    if (file.empty()) return s;
    std::error_code ec;
    if (fs::is_directory(FolderOf(file), ec)) {
        FolderLock lock(FolderOf(file));
        if (lock.held()) RemoveStaleTemporaries(file);
    }
    s.mayWrite = ReadFile(file, s.entries);
    return s;
}

// Writes this process's changes into the file under the folder's lock. True once they are
// on disk; otherwise one error line, and the changes stay pending for the next save.
bool Save(Store& s) {
    if (s.togetherDepth > 0) return false;
    if (s.changes.empty() && !s.cleared) return true;
    const fs::path& file = ResolvedFile();
    if (file.empty()) {
        Log::Error("Settings not saved: no data folder (set KORVEL_DATA_DIR or HOME)");
        return false;
    }
    if (!s.mayWrite) {
        Log::Error("Settings not saved to " + file.string() +
                   ": the existing file could not be read and is left untouched");
        return false;
    }
    const fs::path folder = FolderOf(file);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Log::Error("Settings not saved to " + file.string() + ": cannot create folder " +
                   folder.string() + ": " + ec.message());
        return false;
    }
    FolderLock lock(folder);
    if (!lock.held()) {
        Log::Error("Settings not saved to " + file.string() + ": " + lock.error());
        return false;
    }
    RemoveStaleTemporaries(file);
    SettingsFormat::Entries merged;
    if (!s.cleared && !ReadFile(file, merged)) {
        s.mayWrite = false;
        return false;
    }
    for (const auto& [key, value] : s.changes) {
        if (value)
            merged[key] = *value;
        else if (auto it = merged.find(key); it != merged.end())
            merged.erase(it);
    }
    std::string error;
    if (!WriteFileDurably(file, SettingsFormat::Encode(merged), error)) {
        Log::Error("Settings not saved to " + file.string() + ": " + error);
        return false;
    }
    s.entries = std::move(merged);
    s.changes.clear();
    s.cleared = false;
    return true;
}

}  // namespace

int GetInt(std::string_view key, int defaultValue) {
    const Store& s = Loaded();
    auto it = s.entries.find(key);
    return it == s.entries.end() ? defaultValue : it->second;
}

bool SetInt(std::string_view key, int value) {
    Store& s = Loaded();
    s.entries[std::string(key)] = value;
    s.changes[std::string(key)] = value;
    return Save(s);
}

bool HasKey(std::string_view key) {
    const Store& s = Loaded();
    return s.entries.find(key) != s.entries.end();
}

bool DeleteKey(std::string_view key) {
    Store& s = Loaded();
    auto it = s.entries.find(key);
    if (it != s.entries.end()) {
        s.entries.erase(it);
        s.changes[std::string(key)] = std::nullopt;
    }
    return Save(s);
}

bool DeleteAll() {
    Store& s = Loaded();
    s.entries.clear();
    s.changes.clear();
    s.cleared = true;
    return Save(s);
}

bool Saved() {
    const Store& s = State();
    return s.changes.empty() && !s.cleared;
}

WriteTogether::WriteTogether() {
    ++Loaded().togetherDepth;
}

WriteTogether::~WriteTogether() {
    if (!done_) Commit();
}

bool WriteTogether::Commit() {
    Store& s = State();
    if (done_) return Saved();
    done_ = true;
    --s.togetherDepth;
    return Save(s);
}

void SetFolder(const fs::path& folder) {
    Store& s = State();
    s.folderOverride = folder;
    s.file.reset();
    s.loaded = false;
    s.entries.clear();
    s.changes.clear();
    s.cleared = false;
}

fs::path FilePath() {
    return ResolvedFile();
}

}  // namespace korvel::SettingsStore
