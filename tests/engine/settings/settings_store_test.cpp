#include "engine/settings/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/settings/settings_format.h"
#include "tests/engine/settings/temp_folder.h"

using namespace korvel;
namespace fs = std::filesystem;
using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::WriteBytes;

namespace {

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { SettingsStore::SetFolder(folder.path()); }
    void TearDown() override { SettingsStore::SetFolder({}); }

    // Reads the folder's file again, as the next run of the game would.
    void Reload() { SettingsStore::SetFolder(folder.path()); }

    std::vector<std::string> AsideNames() const {
        std::vector<std::string> names;
        for (const auto& name : folder.Names())
            if (name.rfind("settings.corrupt-", 0) == 0) names.push_back(name);
        return names;
    }

    TempFolder folder;
    LogCapture log;
};

}  // namespace

TEST_F(SettingsStoreTest, ValuesSurviveAReload) {
    EXPECT_EQ(SettingsStore::FilePath(), folder.path() / "settings");
    SettingsStore::SetInt("BestScore", 120);
    SettingsStore::SetInt("Rewards", -3);
    SettingsStore::SetInt("odd\nkey=1", 7);
    SettingsStore::SetInt("BestScore", 150);  // overwrites

    Reload();
    EXPECT_EQ(SettingsStore::GetInt("BestScore"), 150);
    EXPECT_EQ(SettingsStore::GetInt("Rewards", 99), -3);
    EXPECT_EQ(SettingsStore::GetInt("odd\nkey=1"), 7);
    EXPECT_FALSE(SettingsStore::HasKey("key"));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings"});
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SettingsStoreTest, AbsentKeysGiveTheDefaultAndCreateNoFile) {
    EXPECT_EQ(SettingsStore::GetInt("BestScore"), 0);
    EXPECT_EQ(SettingsStore::GetInt("BestScore", 25), 25);
    EXPECT_FALSE(SettingsStore::HasKey("BestScore"));
    SettingsStore::DeleteKey("BestScore");
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(SettingsStoreTest, DeletionsAreWrittenThrough) {
    SettingsStore::SetInt("a", 1);
    SettingsStore::SetInt("b", 2);
    SettingsStore::DeleteKey("a");
    Reload();
    EXPECT_FALSE(SettingsStore::HasKey("a"));
    EXPECT_EQ(SettingsStore::GetInt("b"), 2);

    SettingsStore::DeleteAll();
    Reload();
    EXPECT_FALSE(SettingsStore::HasKey("b"));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings"});
}

TEST_F(SettingsStoreTest, TheDataFolderVariableChoosesTheDefaultFolder) {
    fs::path chosen = folder.path() / "from-env";
    ::setenv("KORVEL_DATA_DIR", chosen.c_str(), 1);
    SettingsStore::SetFolder({});
    SettingsStore::SetInt("BestScore", 9);
    ::unsetenv("KORVEL_DATA_DIR");
    EXPECT_EQ(SettingsStore::FilePath(), chosen / "settings");
    EXPECT_TRUE(fs::exists(chosen / "settings"));
}

// A damaged file is renamed aside untouched, reported once, and the store starts empty;
// saving afterwards writes a new file next to the aside copy and never over it.
TEST_F(SettingsStoreTest, DamagedFilesAreKeptAsideAndReadAsEmpty) {
    SettingsStore::SetInt("BestScore", 300);
    SettingsStore::SetInt("Rewards", 40);
    const std::string good = ReadBytes(SettingsStore::FilePath());

    std::string tampered = good;
    tampered[tampered.find("BestScore=300") + 10] = '9';  // a record edited by hand
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 4)},
        {"tampered byte", tampered},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        WriteBytes(SettingsStore::FilePath(), c.bytes);
        const auto asideBefore = AsideNames();
        Reload();

        EXPECT_EQ(SettingsStore::GetInt("BestScore", -1), -1);
        EXPECT_FALSE(SettingsStore::HasKey("Rewards"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
        EXPECT_NE(log.lines[0].text.find(SettingsStore::FilePath().string()), std::string::npos)
            << log.lines[0].text;

        const auto aside = AsideNames();
        ASSERT_EQ(aside.size(), asideBefore.size() + 1);  // a second damage in the same second
        std::string added;                                // gets a name of its own
        for (const auto& name : aside)
            if (std::find(asideBefore.begin(), asideBefore.end(), name) == asideBefore.end())
                added = name;
        EXPECT_NE(log.lines[0].text.find(added), std::string::npos) << log.lines[0].text;
        EXPECT_FALSE(fs::exists(SettingsStore::FilePath()));

        SettingsStore::SetInt("BestScore", 1);
        EXPECT_EQ(ReadBytes(folder.path() / added), c.bytes);
        Reload();
        EXPECT_EQ(SettingsStore::GetInt("BestScore"), 1);
    }
    EXPECT_EQ(AsideNames().size(), std::size(cases));
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsKeptAsideToo) {
    fs::create_directory(SettingsStore::FilePath());  // reading a folder fails
    WriteBytes(SettingsStore::FilePath() / "inside", "keep me");

    EXPECT_EQ(SettingsStore::GetInt("BestScore", 5), 5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, SettingsStore::FilePath().string()));
    ASSERT_EQ(AsideNames().size(), 1u);
    EXPECT_EQ(ReadBytes(folder.path() / AsideNames()[0] / "inside"), "keep me");

    SettingsStore::SetInt("BestScore", 6);
    Reload();
    EXPECT_EQ(SettingsStore::GetInt("BestScore"), 6);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SettingsStoreTest, TemporariesLeftByACrashAreRemovedAndIgnored) {
    SettingsStore::SetInt("BestScore", 10);
    WriteBytes(folder.path() / "settings.tmp-AbC123", "korvel-settings 1 13 00");
    WriteBytes(folder.path() / "settings.tmp-Zz9x8y", SettingsFormat::Encode({{"BestScore", 99}}));
    WriteBytes(folder.path() / "notes.tmp-keep", "not ours");

    Reload();
    EXPECT_EQ(SettingsStore::GetInt("BestScore"), 10);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"notes.tmp-keep", "settings"}));
    EXPECT_TRUE(log.lines.empty());
}

// The folder cannot be created: the error names the file, the value is held in memory, and
// the next save once the folder is usable writes it too.
TEST_F(SettingsStoreTest, AnUnwritableFolderReportsAnErrorAndKeepsTheValue) {
    const fs::path blocker = folder.path() / "blocker";
    WriteBytes(blocker, "a file where a folder should be");
    SettingsStore::SetFolder(blocker / "korvel");

    SettingsStore::SetInt("BestScore", 77);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, SettingsStore::FilePath().string()));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Info), 0);
    EXPECT_EQ(SettingsStore::GetInt("BestScore"), 77);

    fs::remove(blocker);
    SettingsStore::SetInt("Rewards", 5);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.lines.back().text;
    SettingsStore::SetFolder(blocker / "korvel");
    EXPECT_EQ(SettingsStore::GetInt("BestScore"), 77);
    EXPECT_EQ(SettingsStore::GetInt("Rewards"), 5);
}

// A full disk mid-write (simulated by a file-size limit): the old file stays whole, no
// partial temporary is left, and the error is reported rather than swallowed.
TEST_F(SettingsStoreTest, AWriteThatRunsOutOfSpaceLeavesTheOldFileWhole) {
    SettingsStore::SetInt("BestScore", 10);
    const std::string before = ReadBytes(SettingsStore::FilePath());

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);  // get EFBIG instead of being killed
    rlimit small = saved;
    small.rlim_cur = 16;  // shorter than any settings file
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    SettingsStore::SetInt("BestScore", 20);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "File too large")) << log.lines.at(0).text;
    EXPECT_EQ(SettingsStore::GetInt("BestScore"), 20);
    EXPECT_EQ(ReadBytes(SettingsStore::FilePath()), before);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings"});
}

// A file that is there but cannot be read now (no permission, a link loop, an I/O error) may
// hold a good record: it stays where it is, untouched, and the error says so.
TEST_F(SettingsStoreTest, AnUnreadableFileIsLeftInPlaceReportedAndNeverOverwritten) {
    fs::create_symlink("settings", SettingsStore::FilePath());  // opening it fails with ELOOP
    EXPECT_EQ(SettingsStore::GetInt("BestScore", 5), 5);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is left as it is")) << log.lines.at(0).text;
    EXPECT_FALSE(SettingsStore::SetInt("BestScore", 6));
    EXPECT_FALSE(SettingsStore::Saved());
    EXPECT_TRUE(fs::is_symlink(SettingsStore::FilePath()));
    EXPECT_TRUE(AsideNames().empty());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings"});

    if (::geteuid() != 0) {  // permissions do not stop root
        fs::remove(SettingsStore::FilePath());
        WriteBytes(SettingsStore::FilePath(), SettingsFormat::Encode({{"BestScore", 99}}));
        fs::permissions(SettingsStore::FilePath(), fs::perms::none);
        log.Clear();
        Reload();
        EXPECT_EQ(SettingsStore::GetInt("BestScore", 5), 5);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Permission denied"));
        SettingsStore::SetInt("BestScore", 6);
        fs::permissions(SettingsStore::FilePath(), fs::perms::owner_read);
        EXPECT_EQ(ReadBytes(SettingsStore::FilePath()),
                  SettingsFormat::Encode({{"BestScore", 99}}));
    }
}

// A failed save is never reported as saved, and the next set writes it.
TEST_F(SettingsStoreTest, AFailedSaveIsReportedUnsavedAndTheNextSetRetriesIt) {
    const fs::path blocker = folder.path() / "blocker";
    WriteBytes(blocker, "a file where a folder should be");
    SettingsStore::SetFolder(blocker / "korvel");
    EXPECT_FALSE(SettingsStore::SetInt("BestScore", 77));
    EXPECT_FALSE(SettingsStore::Saved());
    fs::remove(blocker);
    EXPECT_TRUE(SettingsStore::SetInt("Rewards", 5));
    EXPECT_TRUE(SettingsStore::Saved());
    SettingsStore::SetFolder(blocker / "korvel");
    EXPECT_EQ(SettingsStore::GetInt("BestScore"), 77);
}

// Keys set together reach the file in one save, and only when the group ends.
TEST_F(SettingsStoreTest, KeysSetTogetherLandInOneSave) {
    SettingsStore::SetInt("Other", 1);
    {
        SettingsStore::WriteTogether together;
        EXPECT_FALSE(SettingsStore::SetInt("BestScore", 300));
        Reload();  // what another process would read now
        EXPECT_FALSE(SettingsStore::HasKey("BestScore"));
    }
    SettingsStore::SetFolder(folder.path());
    {
        SettingsStore::WriteTogether together;
        SettingsStore::SetInt("BestScore", 300);
        SettingsStore::SetInt("Rewards.Currency", 1500);
        EXPECT_EQ(
            SettingsFormat::Decode(ReadBytes(SettingsStore::FilePath())).entries.count("BestScore"),
            0u);
        EXPECT_TRUE(together.Commit());
    }
    EXPECT_EQ(
        SettingsFormat::Decode(ReadBytes(SettingsStore::FilePath())).entries,
        (SettingsFormat::Entries{{"BestScore", 300}, {"Other", 1}, {"Rewards.Currency", 1500}}));
    EXPECT_TRUE(log.lines.empty());
}
