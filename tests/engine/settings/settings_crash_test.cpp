// Kills a process that is saving the record, at random moments, many times over, and checks
// after each kill that the file holds the last value saved or the one being saved, whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/settings/settings_store.h"
#include "tests/engine/settings/temp_folder.h"

extern char** environ;

using namespace korvel;

namespace {

// The writer process, its standard output read through a pipe; killed if still running.
class Writer {
  public:
    explicit Writer(const std::string& folder, std::string key = "BestScore",
                    std::string mode = "") {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::string program = KORVEL_SETTINGS_WRITER;
        char* argv[] = {program.data(), const_cast<char*>(folder.c_str()), key.data(),
                        mode.empty() ? nullptr : mode.data(), nullptr};
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~Writer() {
        if (pid_ > 0) Kill();
        if (out_ >= 0) ::close(out_);
    }
    bool started() const { return pid_ > 0; }
    bool saved() const { return text_.find('\n') != std::string::npos; }

    // Reads until the writer has reported at least one saved value or `timeout` passes.
    bool WaitForFirstSave(std::chrono::milliseconds timeout) {
        while (text_.find('\n') == std::string::npos) {
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0 || !ReadSome()) return false;
        }
        return true;
    }

    // SIGKILL, then everything it wrote. Returns the wait status.
    int Kill() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        while (ReadSome()) {
        }
        return status;
    }

    // The last complete line the writer wrote: the last value SetInt returned from.
    int LastSaved() const {
        std::size_t end = text_.rfind('\n');
        std::size_t begin = text_.rfind('\n', end - 1);
        begin = begin == std::string::npos ? 0 : begin + 1;
        return std::stoi(text_.substr(begin, end - begin));
    }

  private:
    bool ReadSome() {
        char buffer[4096];
        ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n > 0) text_.append(buffer, static_cast<std::size_t>(n));
        return n > 0;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string text_;
};

bool AnyTemporary(const test_support::TempFolder& folder) {
    for (const auto& name : folder.Names())
        if (name.rfind("settings.tmp-", 0) == 0) return true;
    return false;
}

// How many kills: KORVEL_KILLS (make kill-test runs 10,000), else a short run for make test.
int KillsWanted() {
    const char* env = std::getenv("KORVEL_KILLS");
    return env && *env ? std::atoi(env) : 200;
}

}  // namespace

// The writer saves a record and its reward together, as a finished game does; after every
// kill the file holds the old or the new pair, whole and matching.
TEST(SettingsCrash, AKilledWriterLeavesTheOldOrTheNewRecordNeverADamagedFile) {
    using Clock = std::chrono::steady_clock;
    test_support::TempFolder folder;
    SettingsStore::SetFolder(folder.path());
    SettingsStore::SetInt("Rewards", 1234);
    SettingsStore::SetInt("odd\nkey=", -5);
    LogCapture log;

    const int wanted = KillsWanted();
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> delayMicroseconds(0, 2000);
    // About 1 ms a kill on a quiet machine; the deadline only guards against a stuck run.
    const auto deadline = Clock::now() + std::chrono::seconds(8 + wanted / 50);
    int kills = 0, killedMidWrite = 0, stored = 0;
    while (kills < wanted && Clock::now() < deadline) {
        Writer writer(folder.path().string(), "BestScore", "together");
        ASSERT_TRUE(writer.started());
        ASSERT_TRUE(writer.WaitForFirstSave(std::chrono::seconds(10)));
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        int status = writer.Kill();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself; status " << status;
        ++kills;
        killedMidWrite += AnyTemporary(folder);

        const int saved = writer.LastSaved();
        ASSERT_GT(saved, stored);
        SettingsStore::SetFolder(folder.path());
        const int found = SettingsStore::GetInt("BestScore", -1);
        ASSERT_TRUE(found == saved || found == saved + 1)
            << "kill " << kills << ": saved " << saved << ", found " << found;
        ASSERT_EQ(SettingsStore::GetInt("BestScore.Reward", -1), 2 * found)
            << "record without its reward";
        ASSERT_EQ(SettingsStore::GetInt("Rewards"), 1234);
        ASSERT_EQ(SettingsStore::GetInt("odd\nkey="), -5);
        ASSERT_TRUE(log.lines.empty()) << log.lines[0].text;
        ASSERT_EQ(folder.Names(), std::vector<std::string>{"settings"});
        stored = found;
    }
    SettingsStore::SetFolder({});
    ::testing::Test::RecordProperty("kills", kills);
    ::testing::Test::RecordProperty("killedMidWrite", killedMidWrite);
    std::printf("kills survived: %d of %d wanted (%d inside a save)\n", kills, wanted,
                killedMidWrite);
    EXPECT_GE(kills, std::min(wanted, 20));
    EXPECT_GT(killedMidWrite, 0) << "no kill landed inside a save";
}

// Two processes save into one folder while a third keeps loading it: no save fails (no one
// removes another's temporary), and neither loses the other's key.
TEST(SettingsCrash, TwoProcessesSavingIntoOneFolderKeepEachOthersKeys) {
    test_support::TempFolder folder;
    LogCapture log;
    Writer a(folder.path().string(), "Alpha"), b(folder.path().string(), "Beta", "together");
    ASSERT_TRUE(a.started() && b.started());
    ASSERT_TRUE(a.WaitForFirstSave(std::chrono::seconds(10)));
    ASSERT_TRUE(b.WaitForFirstSave(std::chrono::seconds(10)));
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    int loads = 0;
    while (std::chrono::steady_clock::now() < until) {
        SettingsStore::SetFolder(folder.path());
        ASSERT_GT(SettingsStore::GetInt("Alpha"), 0);
        ASSERT_EQ(SettingsStore::GetInt("Beta.Reward"), 2 * SettingsStore::GetInt("Beta"));
        ++loads;
    }
    for (Writer* w : {&a, &b}) {
        int status = w->Kill();
        ASSERT_TRUE(WIFSIGNALED(status)) << "a writer's save failed; status " << status;
    }
    SettingsStore::SetFolder(folder.path());
    const int alpha = SettingsStore::GetInt("Alpha"), beta = SettingsStore::GetInt("Beta");
    EXPECT_TRUE(alpha == a.LastSaved() || alpha == a.LastSaved() + 1)
        << alpha << " vs " << a.LastSaved();
    EXPECT_TRUE(beta == b.LastSaved() || beta == b.LastSaved() + 1)
        << beta << " vs " << b.LastSaved();
    EXPECT_GT(a.LastSaved(), 10);
    EXPECT_GT(b.LastSaved(), 10);
    EXPECT_GT(loads, 10);
    EXPECT_TRUE(log.lines.empty()) << log.lines[0].text;
    SettingsStore::SetFolder({});
}
