// Where the designer keeps its designs: a folder "designs" in the user's data folder holding
// the saved designs ("<name>.city.json"), the rolling autosave ("autosave.city.json", replaced
// after every change of the network and on quit) and the mark of the last clean quit. Every
// file is replaced atomically (durable_file.h), so a crash leaves the old or the new file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "roadgraph/city/city_design.h"

namespace korvel {

inline constexpr const char* kDesignSuffix = ".city.json";
inline constexpr const char* kAutosaveName = "autosave.city.json";
inline constexpr const char* kCleanQuitName = "clean-quit";
// The autosave of a session that did not quit, kept aside so new edits do not replace it.
inline constexpr const char* kRecoveredName = "recovered.city.json";

// The settings store's folder: the user's data folder, or the one a test gave it; empty when
// the store has no file.
std::filesystem::path DataFolder();

// `configured` when set, else "designs" in the settings store's folder (the user's data
// folder, data_folder.h).
std::filesystem::path DesignFolder(const std::string& configured);

// The saved designs of the folder (autosave aside), newest first, at most `limit`.
std::vector<std::filesystem::path> ListDesigns(const std::filesystem::path& folder,
                                               std::size_t limit);

// "design-N.city.json" with the lowest N not yet in the folder.
std::filesystem::path NextDesignPath(const std::filesystem::path& folder);

// The design written atomically; false with `error` set when it could not be.
bool WriteDesignFile(const std::filesystem::path& file, const CityDesign& design,
                     std::string& error);

// After a crash: an autosave written later than the last clean quit (or with none).
bool AutosaveOutlivedQuit(const std::filesystem::path& folder);
// Moves that autosave to kRecoveredName (replacing an older one) and returns its path; the
// autosave's own path when it cannot be moved.
std::filesystem::path KeepRecovered(const std::filesystem::path& folder);
// Marks a clean quit (after the last autosave).
bool MarkCleanQuit(const std::filesystem::path& folder, std::string& error);

}  // namespace korvel
