// Whole-file reads and crash-safe replacement of small files (POSIX). A replacement goes to a
// temporary file in the same folder, is synced, renamed over the old file, and the folder is
// synced, so a crash or power loss leaves the old or the new contents. Used by the settings store.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korvel {

// Unreadable: the file is there but may not or cannot be read now (permission, I/O error):
// it may be fine, so it is left alone. Unusable: it can never be a settings file (a folder,
// a device, larger than the limit).
enum class ReadStatus { Read, Missing, Unreadable, Unusable };

inline constexpr std::size_t kMaxSmallFileBytes = 1u << 20;

// Reads the whole file (at most kMaxSmallFileBytes) into `contents`; otherwise `error` says why.
ReadStatus ReadWholeFile(const std::filesystem::path& file, std::string& contents,
                         std::string& error);

// An advisory lock (flock) on a folder, held while it lives: writers of one file in the folder
// take it around read-merge-write, so two processes never replace each other's temporaries
// or changes. Released by the kernel when a holder dies.
class FolderLock {
  public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }

  private:
    int fd_ = -1;
    std::string error_;
};

// Creates the folder if needed, then replaces `file` as described above. Returns false with
// `error` set when any step failed; the old file is then untouched and no temporary is left.
bool WriteFileDurably(const std::filesystem::path& file, std::string_view contents,
                      std::string& error);

// Deletes temporaries that an interrupted WriteFileDurably of `file` left behind. Call it with
// the folder's FolderLock held: every writer holds it while its temporary exists, so then each
// temporary found is one whose writer is gone.
void RemoveStaleTemporaries(const std::filesystem::path& file);

// Renames `file` to "<name>.<tag>-<UTC time>" (with "-2", "-3"... if that name is taken),
// never over an existing file. Returns the new path, or nothing with `error` set.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string_view tag, std::string& error);

}  // namespace korvel
