/*
 * Reads, replaces and renames small files with care for crashes and power loss. A write goes to a
 * uniquely named temporary beside the target, and its steps run in a fixed order: write, sync,
 * close, rename, sync of the folder. Cleanup recognises temporaries by their name prefix alone, so
 * it relies on the folder lock to know that no live writer owns them. Failures come back as a
 * return value plus a message naming the step and the path.
 */
#include "engine/settings/durable_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

#include "engine/core/bounded_read.h"

namespace korvel {

namespace fs = std::filesystem;

namespace {

std::string TemporaryPrefix(const fs::path& file) {
    return file.filename().string() + ".tmp-";
}

// The writer's process id in the name tells a person whose temporary it was.
std::string TemporaryPattern(const fs::path& file) {
    // For a target named settings and process 4711 this gives settings.tmp-4711-XXXXXX; mkstemp
    // replaces the six X characters with a unique ending.
    return TemporaryPrefix(file) + std::to_string(::getpid()) + "-XXXXXX";
}

std::string Failure(std::string_view step, const fs::path& path, int err) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(err);
}

// Closes on scope exit; close errors that matter are checked explicitly before that.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    // Leaves -1 behind, so the destructor does not close the same number again, when it may
    // already belong to another open file.
    int Release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

// write may take fewer bytes than offered, so the loop drops what was taken and offers the rest.
// Empty contents succeed without a call.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A rename changes the folder's entries and not the file's data, so making it durable takes an
// fsync on the folder itself.
bool SyncFolder(const fs::path& folder, std::string& error) {
    Descriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0 || ::fsync(dir.fd) != 0) {
        error = Failure("cannot sync folder", folder, errno);
        return false;
    }
    return true;
}

// Fixed-width fields from year to second make the names sort by time. Two calls within one second
// give the same text, which is why MoveAside can add a number.
std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

ReadStatus ReadWholeFile(const fs::path& file, std::string& contents, std::string& error) {
    std::string reason;
    switch (ReadBoundedFile(file, kMaxSmallFileBytes, contents, reason)) {
        case BoundedRead::Read:
            return ReadStatus::Read;
        case BoundedRead::Missing:
            return ReadStatus::Missing;
        case BoundedRead::Failed:
            error = file.string() + " " + reason;
            return ReadStatus::Unreadable;
        case BoundedRead::NotAFile:
        case BoundedRead::TooLarge:
            break;
    }
    error = file.string() + " " + reason;
    return ReadStatus::Unusable;
}

FolderLock::FolderLock(const fs::path& folder) {
    // The lock belongs to the open descriptor, and O_CLOEXEC keeps a program started by exec from
    // inheriting it and holding the lock on.
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = Failure("cannot open folder", folder, errno);
        return;
    }
    // Blocks until the present holder lets go. A signal can interrupt the wait, so EINTR tries
    // again.
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        error_ = Failure("cannot lock folder", folder, errno);
        ::close(fd_);
        fd_ = -1;
        return;
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

bool WriteFileDurably(const fs::path& file, std::string_view contents, std::string& error) {
    // A bare file name has an empty parent path, which open would reject when the folder is
    // synced.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder " + folder.string() + ": " + ec.message();
        return false;
    }

    // The temporary sits in the target's own folder because rename cannot replace a file across
    // file systems.
    std::string pattern = (folder / TemporaryPattern(file)).string();
    // mkstemp writes the chosen name into its argument, so it needs a mutable copy ending in a
    // null character.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    Descriptor out{::mkstemp(name.data())};
    if (out.fd < 0) {
        error = Failure("cannot create a temporary file in", folder, errno);
        return false;
    }
    const fs::path temporary(name.data());

    // Every failure before the rename removes the temporary and leaves the old file as it was.
    auto abandon = [&](std::string_view step, const fs::path& what) {
        // The message comes first, because close and unlink may overwrite errno.
        error = Failure(step, what, errno);
        ::close(out.Release());
        ::unlink(temporary.c_str());
        return false;
    };
    if (!WriteAll(out.fd, contents)) return abandon("cannot write", temporary);
    // Without this sync the rename could reach the disk before the data, and a power loss could
    // leave the new name on incomplete contents.
    if (::fsync(out.fd) != 0) return abandon("cannot sync", temporary);
    // close() can report a deferred write error (NFS, quota); after it the fd is gone anyway.
    if (::close(out.Release()) != 0) {
        error = Failure("cannot close", temporary, errno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        error = Failure("cannot rename " + temporary.string() + " to", file, errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // The new contents are in place; without this sync the rename itself may not survive a
    // power loss, so a failure here is still a failure to save.
    return SyncFolder(folder, error);
}

void RemoveStaleTemporaries(const fs::path& file) {
    const std::string prefix = TemporaryPrefix(file);
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    // Paths are collected first and removed after the loop, so the folder does not change under
    // the iterator. A failed removal is ignored; the next call finds that file again.
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
            stale.push_back(it->path());
    }
    for (const auto& path : stale) fs::remove(path, ec);
}

std::optional<fs::path> MoveAside(const fs::path& file, std::string_view tag, std::string& error) {
    const std::string base = file.string() + "." + std::string(tag) + "-" + UtcStamp();
    for (int n = 1; n < 1000; ++n) {
        fs::path candidate = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        std::error_code ec;
        // symlink_status does not follow links, so even a dangling link counts as taken; rename
        // would replace it.
        if (fs::exists(fs::symlink_status(candidate, ec))) continue;
        if (::rename(file.c_str(), candidate.c_str()) != 0) {
            error = Failure("cannot rename " + file.string() + " to", candidate, errno);
            return std::nullopt;
        }
        return candidate;
    }
    error = "no free name to move " + file.string() + " aside";
    return std::nullopt;
}

}  // namespace korvel
