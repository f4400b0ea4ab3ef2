/*
 * Keeps scores and unlocked achievements in sorted maps and moves them to and from a JSON file.
 * Reading falls back to empty data, and first moves a file it cannot use out of the way; writing
 * replaces the whole file under a folder lock. Ranks are not stored but worked out from the scores
 * on each request.
 */
#include "packages/games_services/local_services_data.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/settings/durable_file.h"
#include "engine/settings/settings_store.h"

namespace korvel {

namespace {

using Json = nlohmann::json;

LocalServicesData FromJson(const Json& j) {
    LocalServicesData d;
    // A missing key or a value of the wrong type throws here; ReadLocalServicesData catches it and
    // treats the file as corrupt.
    for (const auto& [board, players] : j.at("leaderboards").items())
        for (const auto& [player, score] : players.items())
            d.scores[board][player] = score.get<std::int64_t>();
    for (const auto& [player, ids] : j.at("achievements").items())
        for (const auto& id : ids) d.achievements[player].insert(id.get<std::string>());
    return d;
}

Json ToJson(const LocalServicesData& d) {
    // Starts as an object so that empty data is written as {} and not null, which keeps the file's
    // shape the same.
    Json boards = Json::object();
    for (const auto& [board, players] : d.scores)
        for (const auto& [player, score] : players) boards[board][player] = score;
    Json achievements = Json::object();
    for (const auto& [player, ids] : d.achievements) achievements[player] = Json(ids);
    return {{"leaderboards", boards}, {"achievements", achievements}};
}

}  // namespace

bool LocalServicesData::Report(const std::string& leaderboardID, const std::string& player,
                               std::int64_t score) {
    auto& board = scores[leaderboardID];
    auto it = board.find(player);
    // An equal score is no change either, so the caller can skip the save. A board just created by
    // the line above has no players and always takes the score.
    if (it != board.end() && it->second >= score) return false;
    board[player] = score;
    return true;
}

std::vector<LeaderboardEntry> LocalServicesData::Ranked(const std::string& leaderboardID) const {
    std::vector<LeaderboardEntry> out;
    auto board = scores.find(leaderboardID);
    if (board == scores.end()) return out;
    for (const auto& [player, score] : board->second) out.push_back({0, player, score});
    // The map yields players in name order, and a stable sort keeps that order among equal scores.
    std::stable_sort(
        out.begin(), out.end(),
        [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
    // Ties share a rank and the next score skips ahead: 90, 80, 80, 70 rank 1, 2, 2, 4.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i].rank =
            i > 0 && out[i].score == out[i - 1].score ? out[i - 1].rank : static_cast<int>(i) + 1;
    return out;
}

std::filesystem::path LocalServicesFile() {
    std::filesystem::path settings = SettingsStore::FilePath();
    // The empty path stands for no data folder: reading it gives empty data and writing to it
    // fails.
    if (settings.empty()) return {};
    return settings.parent_path() / "games_services.json";
}

LocalServicesData ReadLocalServicesData(const std::filesystem::path& file) {
    if (file.empty()) return {};
    {
        // Under the folder's lock every temporary is one whose writer is gone.
        std::error_code ec;
        if (std::filesystem::is_directory(file.parent_path(), ec)) {
            FolderLock lock(file.parent_path());
            if (lock.held()) RemoveStaleTemporaries(file);
        }
    }
    std::string text, error;
    switch (ReadWholeFile(file, text, error)) {
        case ReadStatus::Missing:
            return {};
        case ReadStatus::Read:
            try {
                return FromJson(Json::parse(text));
            } catch (const std::exception& e) {
                // Text that does not parse joins the unreadable cases below, with its message in
                // `error`.
                error = e.what();
            }
            break;
        case ReadStatus::Unreadable:
        case ReadStatus::Unusable:
            break;
    }
    std::string moveError;
    // Moved away because the next save would otherwise replace the file and lose what it held.
    auto aside = MoveAside(file, "corrupt", moveError);
    Log::Error("Games services: cannot read " + file.string() + " (" + error + "); " +
               (aside ? "kept as " + aside->string() : "could not move it aside: " + moveError) +
               "; starting empty");
    return {};
}

bool WriteLocalServicesData(const std::filesystem::path& file, const LocalServicesData& data,
                            std::string& error) {
    if (file.empty()) {
        error = "no data folder";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Held through the write, so a reader clearing stale temporaries under the same lock cannot
    // remove the one in use.
    FolderLock lock(file.parent_path());
    if (!lock.held()) {
        error = lock.error();
        return false;
    }
    return WriteFileDurably(file, ToJson(data).dump(2) + "\n", error);
}

}  // namespace korvel
