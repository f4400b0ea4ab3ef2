// Saving and loading in the designer: a saved design loads back as the same network, cells
// and terrain; a cut-off or tampered file is refused with a red line and the design as it was;
// every edit replaces the autosave, and a session that ended without quitting is offered back
// by the next one; the shipped city and the empty terrain open from the file list.
#include <fstream>

#include "designer/design_files.h"
#include "engine/gui/headless_gui.h"
#include "roadgraph/city/tesmo_cell.h"
#include "tests/designer/designer_fixture.h"
#include "tests/roadgraph/city/graph_fingerprint.h"

namespace korvel::testing {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void WriteAll(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class DesignerFiles : public DesignerFixture {
  protected:
    using DesignerFixture::DesignerFixture;
    HeadlessGui& Gui() { return static_cast<HeadlessGui&>(*services.gui); }
    const GuiRecord* Find(GuiRecord::Kind kind, std::string_view text) {
        return Gui().Find(kind, text);
    }
    void ClickButton(std::string_view text) {
        const GuiRecord* b = Find(GuiRecord::Kind::Button, text);
        ASSERT_NE(b, nullptr) << text;
        ClickScreen(0, GuiPoint(b->rect.x + b->rect.width / 2, b->rect.y + b->rect.height / 2));
    }
    // Two blocks side by side, one of them Residential, and a bump in the terrain.
    void Design() {
        Block();
        Click(0, 200, 500);  // the current node released
        Click(1, 800, 200);
        Click(1, 500, 200);  // V4 stays current
        Click(1, 800, 500);
        Click(1, 500, 500);
        ASSERT_EQ(graph->cells.Count(), 2);
        Frames(30);  // the cells raise their buildings
        designer->ChangeState(UserState::Cell);
        Click(0, 650, 350);
        ASSERT_TRUE(designer->curCell);
        designer->residentialToggle = true;
        Frame();
        designer->ChangeState(UserState::Node);
        terrain->SetHeights(10, 10, {{0.2f, 0.3f}, {0.4f, 0.5f}});
    }
    std::string Now() const { return GraphFingerprint(*graph); }
    std::vector<std::vector<float>> Heights() const {
        return terrain->GetHeights(0, 0, terrain->resolution, terrain->resolution);
    }
};

TEST_F(DesignerFiles, ASavedDesignLoadsBackWithItsCellsAndTerrain) {
    Design();
    const std::string saved = Now();
    const auto heights = Heights();
    ControlKey(Key::S);
    ASSERT_FALSE(designer->currentFile().empty());
    EXPECT_EQ(std::filesystem::path(designer->currentFile()).filename(), "design-1.city.json");
    EXPECT_EQ(designer->logHistory().back().text, "Saved design-1.city.json");

    designer->OpenEmptyTerrain();
    EXPECT_TRUE(graph->masterGraph.empty());
    EXPECT_NE(Heights(), heights);  // the start-up terrain again
    // Control+O lists the saved design below the shipped city and the empty terrain.
    ControlKey(Key::O);
    ASSERT_TRUE(designer->fileList);
    ASSERT_NE(Find(GuiRecord::Kind::Button, "Shipped city"), nullptr);
    ASSERT_NE(Find(GuiRecord::Kind::Button, "Empty terrain"), nullptr);
    ClickButton("design-1.city.json");
    EXPECT_FALSE(designer->fileList);
    EXPECT_EQ(FingerprintDifference(Now(), saved), "");
    EXPECT_EQ(Heights(), heights);
    // Saving again writes the same file, not a new one.
    ClickButton("Save");
    EXPECT_EQ(ListDesigns(designFolder, 10).size(), 1u);
}

TEST_F(DesignerFiles, ACutOffOrTamperedFileIsRefusedAndTheDesignStays) {
    Design();
    ASSERT_TRUE(designer->SaveDesign());
    const std::string text = ReadAll(designer->currentFile());
    const std::string now = Now();
    const auto heights = Heights();
    struct Case {
        const char* what;
        std::string text;
        const char* says;  // part of the red line
    };
    std::string unknownNode = text;
    unknownNode.replace(unknownNode.find("\"V2\""), 4, "\"V99\"");
    std::string crossing = text;  // V0 where V4 stood: its roads cross the first block
    const auto v4 = crossing.find("\"name\": \"V4\"");
    ASSERT_NE(v4, std::string::npos);
    const auto at = crossing.find("\"position\"", v4);
    crossing.replace(at, crossing.find(']', at) - at + 1, "\"position\": [350, 0, 350]");
    const Case cases[] = {
        {"cut off", text.substr(0, text.size() / 2), ": not valid JSON: "},
        {"unknown node", unknownNode, "no node named V99"},
        {"refused by the graph", crossing, "the road graph refused"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file =
            designFolder / (std::string("bad-") + c.what + ".city.json");
        WriteAll(file, c.text);
        EXPECT_FALSE(designer->LoadDesign(file.string())) << c.what;
        EXPECT_TRUE(designer->counting) << c.what;  // the red message
        EXPECT_NE(designer->logs.find(c.says), std::string::npos)
            << c.what << ": " << designer->logs;
        EXPECT_EQ(FingerprintDifference(Now(), now), "") << c.what;
        EXPECT_EQ(Heights(), heights) << c.what;
    }
}

TEST_F(DesignerFiles, SaveAndLoadStandBelowHelpAndMoveNothing) {
    Frame();
    const GuiRecord* save = Find(GuiRecord::Kind::Button, "Save");
    const GuiRecord* load = Find(GuiRecord::Kind::Button, "Load");
    ASSERT_NE(save, nullptr);
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(save->rect, Rect(10, 440, 60, 30));
    EXPECT_EQ(load->rect, Rect(75, 440, 60, 30));
    EXPECT_EQ(Find(GuiRecord::Kind::Button, "Help")->rect, designer->helpButtonRect);
    EXPECT_EQ(Find(GuiRecord::Kind::Button, "Fit Terrain")->rect, Rect(10, 400, 100, 30));
}

TEST_F(DesignerFiles, ADesignThatWouldNotLoadIsNotSaved) {
    Design();
    auto* cell = dynamic_cast<TesmoCell*>(graph->cells[0].get());
    ASSERT_NE(cell, nullptr);
    cell->parameters.connectivity = 2;  // past the reader's 0 .. 1
    EXPECT_FALSE(designer->SaveDesign());
    EXPECT_NE(designer->logs.find("design-1.city.json: /cells/"), std::string::npos)
        << designer->logs;
    EXPECT_TRUE(ListDesigns(designFolder, 10).empty());
    EXPECT_TRUE(designer->currentFile().empty());
}

TEST_F(DesignerFiles, EveryEditReplacesTheAutosave) {
    const std::filesystem::path autosave = designFolder / kAutosaveName;
    EXPECT_FALSE(std::filesystem::exists(autosave));
    Click(1, 200, 200);
    ASSERT_TRUE(std::filesystem::exists(autosave));
    Click(1, 500, 200);
    const CityDesignResult read = ReadCityDesignFile(autosave.string());
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.design->roads.size(), 1u);
    EXPECT_TRUE(read.design->terrain.inlineHeights);
    // Only the autosave and nothing else in the folder: no temporaries left.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(designFolder)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// A session that ends without quitting (a crash) leaves an autosave newer than the last clean
// quit: the next session offers it, and restoring it gives the network back.
class Session : public DesignerFiles {
  public:
    explicit Session(const std::filesystem::path& folder)
        : DesignerFiles({1000, 100, 1000}, folder) {}
    void TestBody() override {}
    using DesignerFiles::Click;
    using DesignerFiles::ClickButton;
    using DesignerFiles::Design;
    using DesignerFiles::designer;
    using DesignerFiles::engine;
    using DesignerFiles::Find;
    using DesignerFiles::Frame;
    using DesignerFiles::graph;
    using DesignerFiles::Now;
};

TEST(DesignerCrash, TheNextSessionOffersTheAutosaveAndRestoresIt) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvel-crash-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::string before;
    {
        Session crashed(folder);
        EXPECT_FALSE(crashed.designer->restoreOffer);
        crashed.Design();
        before = crashed.Now();
    }  // gone without quitting
    {
        Session next(folder);
        ASSERT_TRUE(next.designer->restoreOffer);
        // An edit before the answer does not replace what is offered.
        next.Click(1, 900, 900);
        next.Frame();
        ASSERT_NE(next.Find(GuiRecord::Kind::Button, "Restore"), nullptr);
        next.ClickButton("Restore");
        EXPECT_FALSE(next.designer->restoreOffer);
        EXPECT_EQ(FingerprintDifference(next.Now(), before), "");
        next.engine.Quit();  // a clean quit
    }
    {
        Session after(folder);
        EXPECT_FALSE(after.designer->restoreOffer);
    }
    std::filesystem::remove_all(folder);
}

TEST(DesignerCrash, DiscardingTheOfferEndsIt) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvel-discard-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    {
        Session crashed(folder);
        crashed.Click(1, 300, 300);
    }
    {
        Session next(folder);
        ASSERT_TRUE(next.designer->restoreOffer);
        next.Frame();
        next.ClickButton("Discard");
        EXPECT_FALSE(next.designer->restoreOffer);
        EXPECT_TRUE(next.graph->masterGraph.empty());
    }  // gone without quitting, but nothing was changed
    {
        Session after(folder);
        EXPECT_FALSE(after.designer->restoreOffer);
    }
    std::filesystem::remove_all(folder);
}

TEST_F(DesignerFiles, TheShippedCityOpensOnItsOwnTerrainAndQuitPutsTheStartTerrainBack) {
    const auto start = Heights();
    ControlKey(Key::O);
    ClickButton("Shipped city");
    EXPECT_EQ(graph->masterGraph.Count(), 81);
    EXPECT_EQ(graph->graphEdges.Count(), 144);
    EXPECT_EQ(graph->cells.Count(), 64);
    EXPECT_EQ(terrain->size, Vector3(1740, 70, 1740));
    EXPECT_TRUE(designer->currentFile().empty());  // a save goes to a file of the user's own
    engine.Quit();
    EXPECT_EQ(terrain->resolution, 65);
    EXPECT_EQ(Heights(), start);
}

}  // namespace
}  // namespace korvel::testing
