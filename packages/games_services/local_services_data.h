// What the local games-services backend keeps on disk: every leaderboard's scores by player
// and every player's unlocked achievements, as JSON in the file "games_services.json" of the
// user's data folder, replaced atomically on each change.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace korvel {

struct LeaderboardEntry {
    int rank = 0;  // 1 = best
    std::string player;
    std::int64_t score = 0;
};

struct LocalServicesData {
    // leaderboard id -> player -> best score (higher is better)
    std::map<std::string, std::map<std::string, std::int64_t>> scores;
    // player -> unlocked achievement ids
    std::map<std::string, std::set<std::string>> achievements;

    // Keeps the better of the stored and the new score; true when it changed.
    bool Report(const std::string& leaderboardID, const std::string& player, std::int64_t score);
    // The board, best first; equal scores rank alike and stand in name order.
    std::vector<LeaderboardEntry> Ranked(const std::string& leaderboardID) const;
};

// The file in the data folder that the settings store uses; empty when there is none.
std::filesystem::path LocalServicesFile();

// A missing file reads as empty. A file that cannot be read or parsed is moved aside
// ("games_services.json.corrupt-<UTC>"), reported in the log and read as empty.
LocalServicesData ReadLocalServicesData(const std::filesystem::path& file);
// False with `error` set when the file could not be replaced; the old one is then intact.
bool WriteLocalServicesData(const std::filesystem::path& file, const LocalServicesData& data,
                            std::string& error);

}  // namespace korvel
