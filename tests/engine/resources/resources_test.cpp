// Resources by path and by folder over several roots: which file a name means when two roots or
// two suffixes hold it, missing and unreadable files, paths that try to leave the roots.
#include "engine/resources/resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "tests/engine/settings/temp_folder.h"

using namespace korvel;

namespace {

// A text asset that remembers its file; a file holding "bad" fails to load.
struct Note : Asset {
    std::string file;
};

class ResourceFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        Resources::Clear();
        // Registered with ".txt" before ".note", so a rule by suffix order would pick .txt.
        Resources::RegisterKind(typeid(Note), {".txt", ".note"},
                                [](const std::filesystem::path& f, std::string&) {
                                    std::string text;
                                    std::getline(std::ifstream(f), text);
                                    if (text == "bad") return std::unique_ptr<Asset>();
                                    auto n = std::make_unique<Note>();
                                    n->file = f.filename().string();
                                    return std::unique_ptr<Asset>(std::move(n));
                                });
        Resources::SetRoots({first.path(), second.path()});
    }
    void TearDown() override {
        Resources::Clear();
        Resources::SetRoots({});
    }
    static void Write(const std::filesystem::path& file, const std::string& text = "ok") {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    static std::string FileOf(Asset* a) { return a ? static_cast<Note*>(a)->file : "<none>"; }

    test_support::TempFolder first, second;
};

// Whichever is asked first, Load and LoadAll mean the same file by a name.
TEST_F(ResourceFiles, ANameMeansOneFileWhateverIsAskedFirst) {
    Write(first / "Sounds/tick.txt");
    Write(first / "Sounds/tick.note");
    Write(second / "Sounds/tick.txt");  // the first root wins
    Write(second / "Sounds/tock.txt");  // found in the second root only
    for (bool loadAllFirst : {false, true}) {
        SCOPED_TRACE(loadAllFirst);
        Resources::Clear();
        std::vector<Asset*> all;
        if (loadAllFirst) all = Resources::LoadAll("Sounds", typeid(Note));
        Asset* tick = Resources::Load("Sounds/tick", typeid(Note));
        if (!loadAllFirst) all = Resources::LoadAll("Sounds", typeid(Note));
        EXPECT_EQ(FileOf(tick), "tick.note");  // first by file name
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0], tick);
        EXPECT_EQ(all[0]->path(), "Sounds/tick");
        EXPECT_EQ(all[0]->name(), "tick");
        EXPECT_EQ(all[1]->path(), "Sounds/tock");
        EXPECT_EQ(Resources::Load("Sounds/tock", typeid(Note)), all[1]);
    }
}

TEST_F(ResourceFiles, MissingUnreadableAndEscapingPathsGiveNothing) {
    Write(first / "Notes/good.txt");
    Write(first / "Notes/broken.txt", "bad");
    const std::string outside = first.path().filename().string() + "-outside";
    Write(first.path().parent_path() / (outside + ".txt"));
    EXPECT_EQ(Resources::Load("Notes/absent", typeid(Note)), nullptr);
    EXPECT_TRUE(Resources::LoadAll("Absent", typeid(Note)).empty());
    EXPECT_EQ(Resources::Load("Notes/broken", typeid(Note)), nullptr);
    EXPECT_EQ(Resources::Load("../" + outside, typeid(Note)), nullptr);
    EXPECT_EQ(Resources::Load("Notes/../../" + outside, typeid(Note)), nullptr);
    EXPECT_EQ(Resources::Load((first.path().parent_path() / outside).string(), typeid(Note)),
              nullptr);
    EXPECT_TRUE(Resources::LoadAll("..", typeid(Note)).empty());
    EXPECT_EQ(Resources::Load("Notes/good", typeid(int)), nullptr);  // a kind nobody registered

    LogCapture log;
    std::vector<Asset*> all = Resources::LoadAll("Notes", typeid(Note));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(FileOf(all[0]), "good.txt");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "broken.txt\" could not be loaded"));

    // A file that was missing is found once it is there.
    Write(first / "Notes/absent.note");
    EXPECT_EQ(FileOf(Resources::Load("Notes/absent", typeid(Note))), "absent.note");
    std::filesystem::remove(first.path().parent_path() / (outside + ".txt"));
}

}  // namespace
