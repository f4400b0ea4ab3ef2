// The game under a file-size limit (a phone with a nearly full disk): its first save fails
// like a full disk would, and the game neither dies of SIGXFSZ nor damages the old record.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/settings/settings_store.h"
#include "tests/app/run_korvel.h"

using korvel::testing::TempFolder;

// The parent writes a large settings file without a limit and keeps its bytes, then a forked child
// runs the executable under the limit, and the two file states are compared.
TEST(FileSizeLimit, ASaveBeyondTheLimitIsOneErrorLineAndTheOldRecordStays) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    korvel::SettingsStore::SetFolder(folder.path());
    {
        korvel::SettingsStore::WriteTogether together;
        for (int i = 0; i < 300; ++i)
            korvel::SettingsStore::SetInt("Key" + std::to_string(i), i);  // > 2 KiB
        korvel::SettingsStore::SetInt("SampleLaunches", 41);
    }
    korvel::SettingsStore::SetFolder({});
    std::ifstream before(folder.path() / "settings");
    std::stringstream old;
    old << before.rdbuf();
    // Guards the premise: the old file is over twice the child's 1024-byte limit, so a full
    // rewrite cannot fit.
    ASSERT_GT(old.str().size(), 2048u);

    const std::string err = data + "/stderr.txt";
    // The limit is set only in the child and survives execl; the test process keeps its own.
    const pid_t child = fork();
    if (child == 0) {
        setenv("KORVEL_DATA_DIR", data.c_str(), 1);
        // _exit skips destructors, so a failed child never removes the parent's temporary folder.
        if (!freopen(err.c_str(), "w", stderr)) _exit(127);
        // Soft and hard limits in bytes; stderr.txt is a regular file, so it is capped too.
        rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        execl(KORVEL_EXE, KORVEL_EXE, "--headless", "--scene", "sample", "--frames", "5", nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::ifstream errFile(err);
    std::stringstream text;
    text << errFile.rdbuf();
    ASSERT_TRUE(WIFEXITED(status))
        << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << text.str();
    int errors = 0;
    std::string line;
    while (std::getline(text, line)) errors += line.rfind("error: ", 0) == 0;
    // getline has consumed the stream, but str() still returns the full text.
    EXPECT_EQ(errors, 1) << text.str();
    EXPECT_NE(text.str().find("File too large"), std::string::npos) << text.str();

    std::ifstream after(folder.path() / "settings");
    std::stringstream now;
    now << after.rdbuf();
    EXPECT_EQ(now.str(), old.str());
}
