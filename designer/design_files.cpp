/*
 * Picks the design folder, lists and names the files in it, and tells from write times whether the
 * last session quit cleanly. The quit mark must be written after the final autosave, because
 * AutosaveOutlivedQuit compares the two times.
 */
#include "designer/design_files.h"

#include <algorithm>

#include "engine/settings/durable_file.h"
#include "engine/settings/settings_store.h"

namespace korvel {

namespace fs = std::filesystem;

fs::path DataFolder() {
    const fs::path settings = SettingsStore::FilePath();
    return settings.empty() ? fs::path() : settings.parent_path();
}

fs::path DesignFolder(const std::string& configured) {
    if (!configured.empty()) return configured;
    const fs::path data = DataFolder();
    return data.empty() ? fs::path("designs") : data / "designs";
}

namespace {

bool IsDesign(const fs::path& p) {
    const std::string name = p.filename().string();
    const std::string suffix = kDesignSuffix;
    // The strict size test rejects a file named with the bare suffix. A recovered autosave passes,
    // so it is listed with the saved designs.
    return name.size() > suffix.size() && name.ends_with(suffix) && name != kAutosaveName;
}

fs::file_time_type WrittenAt(const fs::path& p) {
    std::error_code ec;
    const fs::file_time_type t = fs::last_write_time(p, ec);
    // An unreadable time counts as the oldest, so such a file sorts last.
    return ec ? fs::file_time_type::min() : t;
}

}  // namespace

std::vector<fs::path> ListDesigns(const fs::path& folder, std::size_t limit) {
    std::vector<std::pair<fs::file_time_type, fs::path>> found;
    std::error_code ec;
    // A missing or unreadable folder sets ec at once, which gives an empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && IsDesign(it->path()))
            found.emplace_back(WrittenAt(it->path()), it->path());
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<fs::path> out;
    for (std::size_t i = 0; i < found.size() && i < limit; ++i) out.push_back(found[i].second);
    return out;
}

// With design-1 and design-3 present this returns design-2. Nothing is created, so the name stays
// free until the caller writes the file.
fs::path NextDesignPath(const fs::path& folder) {
    for (int n = 1;; ++n) {
        fs::path p = folder / ("design-" + std::to_string(n) + kDesignSuffix);
        std::error_code ec;
        if (!fs::exists(p, ec)) return p;
    }
}

bool WriteDesignFile(const fs::path& file, const CityDesign& design, std::string& error) {
    return WriteFileDurably(file, WriteCityDesign(design).dump(1) + "\n", error);
}

bool AutosaveOutlivedQuit(const fs::path& folder) {
    std::error_code ec;
    const fs::path autosave = folder / kAutosaveName;
    if (!fs::is_regular_file(autosave, ec)) return false;
    const fs::path quit = folder / kCleanQuitName;
    if (!fs::exists(quit, ec)) return true;
    // Equal times count as a clean quit; only a strictly later autosave is reported.
    return WrittenAt(autosave) > WrittenAt(quit);
}

fs::path KeepRecovered(const fs::path& folder) {
    std::error_code ec;
    fs::rename(folder / kAutosaveName, folder / kRecoveredName, ec);
    // On failure the autosave is still in place, so the caller gets a path to the design either
    // way.
    return ec ? folder / kAutosaveName : folder / kRecoveredName;
}

bool MarkCleanQuit(const fs::path& folder, std::string& error) {
    // The text is never read back here; what counts is that the file exists and when it was
    // written.
    return WriteFileDurably(folder / kCleanQuitName, "clean\n", error);
}

}  // namespace korvel
