// Libraries that print their own diagnostics to standard error (ALSA and OpenAL Soft looking
// for a sound card, Wayland looking for its runtime folder) are kept off the console: while a
// LibraryOutputToLog lives, the process's standard error is held in a temporary file, and when
// it ends each line held goes to the log's sinks only (the --log file), at info level, after
// `source`. Wrap the library call alone, so that the engine's own log lines are not held.
#pragma once

#include <cstdio>
#include <string>

namespace korvel {

class LibraryOutputToLog {
  public:
    explicit LibraryOutputToLog(std::string source);
    ~LibraryOutputToLog();
    LibraryOutputToLog(const LibraryOutputToLog&) = delete;
    LibraryOutputToLog& operator=(const LibraryOutputToLog&) = delete;

  private:
    std::string source_;
    std::FILE* held_ = nullptr;  // null when standard error could not be redirected
    int saved_ = -1;             // the original standard error
};

}  // namespace korvel
