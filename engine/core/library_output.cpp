/*
 * Swaps the standard error descriptor for a temporary file on construction; the destructor swaps
 * it back and replays the file line by line into the log sinks.
 */
#include "engine/core/library_output.h"

#include <unistd.h>

#include "engine/core/log.h"

namespace korvel {

LibraryOutputToLog::LibraryOutputToLog(std::string source) : source_(std::move(source)) {
    // Text buffered earlier must reach the real standard error, not the held file.
    std::fflush(stderr);
    held_ = std::tmpfile();
    if (!held_) return;
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(fileno(held_), STDERR_FILENO) < 0) {
        if (saved_ >= 0) close(saved_);
        saved_ = -1;
        std::fclose(held_);
        held_ = nullptr;
    }
}

LibraryOutputToLog::~LibraryOutputToLog() {
    if (!held_) return;
    // Pushes buffered output into the held file before the descriptor is restored.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    std::rewind(held_);
    std::string line;
    for (int c; (c = std::fgetc(held_)) != EOF;) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        if (!line.empty()) Log::WriteToSinks(LogLevel::Info, source_ + ": " + line);
        line.clear();
    }
    // The last line may lack a newline.
    if (!line.empty()) Log::WriteToSinks(LogLevel::Info, source_ + ": " + line);
    std::fclose(held_);
}

}  // namespace korvel
