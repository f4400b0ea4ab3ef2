// Reads a whole file the game was given (scene, template, timeline, settings, design file) with
// a size limit, refusing what is not a regular file (a folder, a FIFO, a device) before it
// reads a byte, so no file can block the game or fill its memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace korvel {

// NotAFile: a folder, a device, a FIFO; Failed: permission or an I/O error.
enum class BoundedRead { Read, Missing, NotAFile, TooLarge, Failed };

// On anything but Read, `error` is a reason a person understands: "is a folder, not a
// file", "is larger than the limit of 64 MiB", "cannot be read (Permission denied)".
BoundedRead ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes,
                            std::string& text, std::string& error);

// "64 MiB", "512 KiB", "100 bytes".
std::string ByteSizeText(std::size_t bytes);

}  // namespace korvel
