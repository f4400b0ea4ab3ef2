// The designer scene played headless twice through timelines: five right clicks lay a chain
// of four roads, Control+Z three times takes back the last three edits, Control+S saves and the
// run quits; the next run offers nothing to restore, Control+O lists the saved design and a
// click on it loads the two nodes and one road back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/app/run_korvel.h"

using namespace korvel::testing;

namespace {

std::string ReadText(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(DesignerSaveLoad, EditsUndoneSavedQuitAndLoadedInTheNextRun) {
    const TempFolder folder;
    const std::string data = folder.path().string();
    KorvelRun first = RunKorvelExe(
        {"--headless", "--scene", "designer", "--frames", "60", "--input",
         KORVEL_TEST_DATA_DIR "/designer/edit_undo_save.timeline.json", "--log", data + "/1.log"},
        data);
    ASSERT_EQ(first.exitStatus, 0) << first.errorOutput;
    auto graph = DumpedFieldsOf(first.dump, "Graph", "TesmoGraph");
    EXPECT_EQ(graph["nodeCount"], 2);
    EXPECT_EQ(graph["roads"].size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "designs" / "design-1.city.json"));
    EXPECT_NE(ReadText(data + "/1.log").find("Saved design-1.city.json"), std::string::npos);

    KorvelRun second = RunKorvelExe(
        {"--headless", "--scene", "designer", "--frames", "30", "--input",
         KORVEL_TEST_DATA_DIR "/designer/open_saved.timeline.json", "--log", data + "/2.log"},
        data);
    ASSERT_EQ(second.exitStatus, 0) << second.errorOutput;
    graph = DumpedFieldsOf(second.dump, "Graph", "TesmoGraph");
    EXPECT_EQ(graph["nodeCount"], 2);
    EXPECT_EQ(graph["roads"].size(), 1u);
    const std::string log = ReadText(data + "/2.log");
    EXPECT_NE(log.find("Loaded design-1.city.json"), std::string::npos) << log.substr(0, 2000);
    EXPECT_EQ(log.find("without quitting"), std::string::npos);  // the first run quit cleanly
    EXPECT_EQ(log.find("error"), std::string::npos);
}
