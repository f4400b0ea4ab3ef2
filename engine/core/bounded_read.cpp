/*
 * Reads a whole regular file into a string under a size limit, telling apart missing, unsuitable,
 * oversized and failed reads. The file is opened first and then examined and read through that one
 * descriptor. The text is filled only when the result is Read; on the other results it is empty
 * and the error says why.
 */
#include "engine/core/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvel {

namespace {

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::string Because(const char* what, int err) {
    return std::string(what) + " (" + std::strerror(err) + ")";
}

}  // namespace

std::string ByteSizeText(std::size_t bytes) {
    // Uses a larger unit only when it divides evenly: 2097152 gives "2 MiB", 1536 gives "1536
    // bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

BoundedRead ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes,
                            std::string& text, std::string& error) {
    text.clear();
    // O_NONBLOCK: opening a FIFO for reading must not wait for a writer.
    Descriptor in{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (in.fd < 0) {
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either.
        if (errno == ENOENT || errno == ENOTDIR) {
            error = "no such file";
            return BoundedRead::Missing;
        }
        error = Because("cannot be read", errno);
        return BoundedRead::Failed;
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the answer holds for the file being read
    // even if the path is replaced meanwhile.
    if (::fstat(in.fd, &st) != 0) {
        error = Because("cannot be read", errno);
        return BoundedRead::Failed;
    }
    if (S_ISDIR(st.st_mode)) {
        error = "is a folder, not a file";
        return BoundedRead::NotAFile;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "is not a regular file (a device, a pipe or a socket)";
        return BoundedRead::NotAFile;
    }
    const std::string tooLarge = "is larger than the limit of " + ByteSizeText(maxBytes);
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = tooLarge;
        return BoundedRead::TooLarge;
    }
    // The size may change while it is read: read at most one byte past the limit.
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    char extra[4096];
    for (;;) {
        // Bytes go straight into the text until the size reported by fstat is reached; after that,
        // `extra` takes reads that either find the end or pick up growth.
        char* into = have < text.size() ? text.data() + have : extra;
        std::size_t room = have < text.size() ? text.size() - have : sizeof extra;
        ssize_t n = ::read(in.fd, into, room);
        if (n < 0) {
            // A signal interrupted the read before any data arrived; try again.
            if (errno == EINTR) continue;
            error = Because("cannot be read", errno);
            text.clear();
            return BoundedRead::Failed;
        }
        if (n == 0) break;
        if (into == extra) text.append(extra, static_cast<std::size_t>(n));
        have += static_cast<std::size_t>(n);
        if (have > maxBytes) {
            error = tooLarge;
            text.clear();
            return BoundedRead::TooLarge;
        }
    }
    // Cuts the zero-filled tail when the file shrank: 100 bytes expected but 60 read leaves 60.
    text.resize(have);
    return BoundedRead::Read;
}

}  // namespace korvel
