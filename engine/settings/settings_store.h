// The engine's key-value settings store: integers under string keys, kept in one file
// ("settings") in the user's data folder. The game keeps its best-score record here.
// Loaded on first use; every change is written through at once. Main thread only. Several
// processes may share one folder: each save takes the folder's lock and merges this process's
// changes into the file as it is then.
#pragma once

#include <filesystem>
#include <string_view>

namespace korvel::SettingsStore {

// The stored value, or `defaultValue` when the key is absent.
int GetInt(std::string_view key, int defaultValue = 0);
// Sets the value and saves the file; true once it is on disk. A failed save is reported with
// one error line; the value is still held for this session and goes to disk with the next
// save (the next set retries it).
bool SetInt(std::string_view key, int value);
bool HasKey(std::string_view key);
bool DeleteKey(std::string_view key);
bool DeleteAll();
// False while changes of this process are not on disk (a failed save, an open WriteTogether).
bool Saved();

// Keys set while one lives are written in one atomic save when it ends (or at Commit), so a
// crash leaves all of them or none: a game's record and its reward land together.
class WriteTogether {
  public:
    WriteTogether();
    ~WriteTogether();
    WriteTogether(const WriteTogether&) = delete;
    WriteTogether& operator=(const WriteTogether&) = delete;
    // Saves now; true once everything is on disk.
    bool Commit();

  private:
    bool done_ = false;
};

// Uses `folder` in place of the default data folder (an empty path restores the default) and
// drops what was read, so the next call reads that folder's file.
void SetFolder(const std::filesystem::path& folder);
// The settings file in the folder in use; empty when no data folder can be found.
std::filesystem::path FilePath();

}  // namespace korvel::SettingsStore
