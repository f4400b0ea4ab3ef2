// The engine's key-value settings store: integers under string keys, kept in one file
// ("settings") in the user's data folder. The game keeps its best-score record here.
// Loaded on first use; every change is written through at once. Main thread only.
#pragma once

#include <filesystem>
#include <string_view>

namespace korvel::SettingsStore {

// The stored value, or `defaultValue` when the key is absent.
int GetInt(std::string_view key, int defaultValue = 0);
// Sets the value and saves the file. A failed save is reported with one error line; the value
// is still held for this session and goes to disk with the next successful save.
void SetInt(std::string_view key, int value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();

// Uses `folder` in place of the default data folder (an empty path restores the default) and
// drops what was read, so the next call reads that folder's file.
void SetFolder(const std::filesystem::path& folder);
// The settings file in the folder in use; empty when no data folder can be found.
std::filesystem::path FilePath();

}  // namespace korvel::SettingsStore
