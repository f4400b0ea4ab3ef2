// What libraries print to standard error inside a LibraryOutputToLog reaches the log's sinks
// and not the console; the engine's own lines before and after still reach the console.
#include "engine/core/library_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "tests/engine/settings/temp_folder.h"

using namespace korvel;

namespace {

TEST(LibraryOutput, GoesToTheLogSinksOnly) {
    const test_support::TempFolder folder;
    const std::string console = (folder / "stderr.txt").string();
    const pid_t child = fork();
    if (child == 0) {
        // The child's standard error is a file the test reads afterwards.
        const int fd = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(2);
        Log::SetConsoleEnabled(true);  // the tests' main turns it off
        LogCapture log;
        Log::Warning("before");
        {
            LibraryOutputToLog quiet("ALSA");
            std::fprintf(stderr, "cannot find card '0'\n");
            if (write(STDERR_FILENO, "\nUnknown PCM default", 20) != 20)
                _exit(3);  // no final newline
        }
        Log::Warning("after");
        const bool logged = log.Contains(LogLevel::Info, "ALSA: cannot find card '0'") &&
                            log.Contains(LogLevel::Info, "ALSA: Unknown PCM default") &&
                            log.Count(LogLevel::Info) == 2 && log.Count(LogLevel::Warning) == 2;
        std::fflush(stderr);
        _exit(logged ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the log sinks did not get the library's lines";
    std::ifstream in(console);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "warning: before\nwarning: after\n");
}

}  // namespace
