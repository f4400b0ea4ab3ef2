// Whole-file reads and crash-safe replacement of small files (POSIX). A replacement goes to a
// temporary file in the same folder, is synced, renamed over the old file, and the folder is
// synced, so a crash or power loss leaves the old or the new contents. Used by the settings store.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvel {

enum class ReadStatus { Read, Missing, Failed };

// Reads the whole file into `contents`; on Failed, `error` says why.
ReadStatus ReadWholeFile(const std::filesystem::path& file, std::string& contents,
                         std::string& error);

// Creates the folder if needed, then replaces `file` as described above. Returns false with
// `error` set when any step failed; the old file is then untouched and no temporary is left.
bool WriteFileDurably(const std::filesystem::path& file, std::string_view contents,
                      std::string& error);

// Deletes temporaries that an interrupted WriteFileDurably of `file` left behind.
void RemoveStaleTemporaries(const std::filesystem::path& file);

// Renames `file` to "<name>.<tag>-<UTC time>" (with "-2", "-3"... if that name is taken),
// never over an existing file. Returns the new path, or nothing with `error` set.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string_view tag, std::string& error);

}  // namespace korvel
