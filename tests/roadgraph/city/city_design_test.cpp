/*
 * Takes a generated city design to JSON text and back, and checks what is built from designs:
 * terrain heights and traffic circuits. The reader's tests write a small design, put a fault in
 * and read it again. A refusal is judged by its error text, which gives the file, then the JSON
 * path, then the reason. The circuit test lays out its road network by hand, so its coordinates
 * can be worked out on paper.
 */
#include "roadgraph/city/city_design.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "engine/render/image.h"
#include "roadgraph/city/city_circuits.h"
#include "roadgraph/city/city_design_gen.h"
#include "roadgraph/city/city_terrain.h"
#include "tests/engine/settings/temp_folder.h"

using namespace korvel;
using Json = nlohmann::json;

namespace {

// Three blocks across make a grid of 4 x 4 nodes: 16 nodes, 12 roads in each direction and 9
// cells. Tests below rely on these counts, for instance when an added road is expected at index
// 24.
CityDesign Small(int seed = 3) {
    CityGenParameters p;
    p.seed = seed;
    p.blocksAcross = 3;
    return GenerateCityDesign(p);
}

}  // namespace

TEST(CityDesign, AGeneratedDesignReadsBackAsItWasWritten) {
    const Json written = WriteCityDesign(Small());
    const CityDesignResult read = ReadCityDesignText(written.dump(), "small.city.json");
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(WriteCityDesign(*read.design), written);
    EXPECT_EQ(read.design->nodes.size(), 16u);
    EXPECT_EQ(read.design->roads.size(), 24u);
    EXPECT_EQ(read.design->cells.size(), 9u);
    // The same seed gives the same design, another seed another one.
    EXPECT_EQ(WriteCityDesign(Small()), written);
    EXPECT_NE(WriteCityDesign(Small(4)), written);
}

TEST(CityDesign, TheGeneratorMixesDistrictsAndPutsHillsOutsideThePlateau) {
    CityGenParameters p;
    p.blocksAcross = 8;
    const CityDesign d = GenerateCityDesign(p);
    int count[3] = {0, 0, 0};
    for (const DesignCell& c : d.cells) ++count[c.parameters.buildingType];
    EXPECT_GT(count[0], 0);
    EXPECT_GT(count[1], 0);
    EXPECT_GT(count[2], count[0]);
    const DesignTerrain& t = d.terrain;
    EXPECT_FLOAT_EQ(CityGroundHeight(t, 400, 400), t.plateauHeight);
    float highest = t.plateauHeight;
    // Walks along z = 400 from the terrain's origin to the plateau's first x bound, in steps of
    // 20. The maximum starts at the plateau height, so lower ground leaves it alone.
    for (float x = t.origin.x; x < t.plateau[0]; x += 20)
        highest = std::max(highest, CityGroundHeight(t, x, 400));
    EXPECT_GT(highest, t.plateauHeight + 10) << "hills west of the city";
    for (float h : CityTerrainHeights(t)) {
        ASSERT_GE(h, 0);
        ASSERT_LE(h, 1);
    }
}

TEST(CityDesign, FaultyFilesAreRefusedWithTheJsonPathAndTheReason) {
    const std::string good = WriteCityDesign(Small()).dump();
    struct Case {
        const char* what;
        std::function<void(Json&)> tamper;
        const char* path;
    };
    // The path names the narrowest place at fault: one element for an unknown node, but the pair
    // for a road from a node to itself. A missing key is reported where it would have been. The
    // copied road lands behind roads 0 to 23, and JSON pointers write a slash inside a key as ~1.
    const Case cases[] = {
        {"unknown key", [](Json& j) { j["nodes"][3]["colour"] = 1; }, "/nodes/3/colour"},
        {"wrong type", [](Json& j) { j["nodes"][2]["position"][1] = "up"; }, "/nodes/2/position/1"},
        {"unknown node", [](Json& j) { j["roads"][5]["nodes"][1] = "V999"; }, "/roads/5/nodes/1"},
        {"self road", [](Json& j) { j["roads"][0]["nodes"][1] = j["roads"][0]["nodes"][0]; },
         "/roads/0/nodes"},
        {"second road", [](Json& j) { j["roads"].push_back(j["roads"][0]); }, "/roads/24/nodes"},
        {"duplicate node", [](Json& j) { j["nodes"][1]["name"] = "V0"; }, "/nodes/1/name"},
        {"out of range", [](Json& j) { j["terrain"]["resolution"] = 100000; },
         "/terrain/resolution"},
        {"huge coordinate", [](Json& j) { j["nodes"][0]["position"][0] = 1e30; },
         "/nodes/0/position/0"},
        {"bad building type", [](Json& j) { j["cells"][4]["buildingType"] = 7; },
         "/cells/4/buildingType"},
        {"other format", [](Json& j) { j["format"] = "something"; }, "/format"},
        {"no nodes", [](Json& j) { j.erase("nodes"); }, "/nodes"},
        // Unsigned values beyond the signed range are refused, not wrapped (to -1 here).
        {"wrapping seed", [](Json& j) { j["cells"][2]["seedValue"] = 18446744073709551615ull; },
         "/cells/2/seedValue"},
        {"slash in a key", [](Json& j) { j["terrain"]["a/b"] = 1; }, "/terrain/a~1b"},
    };
    for (const Case& c : cases) {
        // Parsed afresh for each case, so that one fault does not carry over and hide the next.
        Json j = Json::parse(good);
        c.tamper(j);
        const CityDesignResult r = ReadCityDesignText(j.dump(), "city.json");
        EXPECT_FALSE(r.ok()) << c.what;
        // With position 0, rfind tests whether the error begins with the prefix. The closing colon
        // and space belong to it: they keep an expected /nodes from matching an error at /nodes/0.
        EXPECT_EQ(r.error.rfind(std::string("city.json: ") + c.path + ": ", 0), 0u)
            << c.what << ": " << r.error;
    }
    // Faults only the text can hold: a key given twice, nesting without end.
    const std::pair<std::string, const char*> texts[] = {
        {R"({"format": "korvel-city", "version": 1, "nodes": [], "nodes": [{"name": "A"}]})",
         "city.json: /nodes: the key \"nodes\" is given twice"},
        {R"({"format": "korvel-city", "version": 1, "nodes": [], "name": )" +
             std::string(100000, '[') + std::string(100000, ']') + "}",
         "city.json: /name/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0: nesting is deeper than the limit of 16"},
    };
    // Here the whole message is compared. In the nested text the outer object is level 1 and the
    // array at /name level 2, so fifteen steps of /0 lead to level 17, the first beyond the limit.
    for (const auto& [text, error] : texts) {
        const CityDesignResult r = ReadCityDesignText(text, "city.json");
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error, error);
    }
    // Cut off anywhere, the file is refused as a whole, at the path where it ends.
    for (std::size_t cut : {good.size() / 3, good.size() - 2}) {
        const CityDesignResult r = ReadCityDesignText(good.substr(0, cut), "cut.json");
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error.rfind("cut.json: /", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(": not valid JSON: "), std::string::npos) << r.error;
    }
    const CityDesignResult missing = ReadCityDesignFile("/nonexistent/city.json");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.error.rfind("/nonexistent/city.json: /: ", 0), 0u) << missing.error;
}

TEST(CityCircuits, BlocksAreRunClockwiseInTheRightLaneAndToursGoRoundTheirUnion) {
    // 3 x 3 nodes 100 apart: four blocks, counter-clockwise as FindCycles gives them.
    CircuitNetwork net;
    // Node r * 3 + c stands at x = c * 100, z = r * 100, which makes node 4 the middle one.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) net.nodes.push_back({c * 100.0f, 0, r * 100.0f});
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            if (c < 2) net.width[{r * 3 + c, r * 3 + c + 1}] = 12;
            if (r < 2) net.width[{r * 3 + c, (r + 1) * 3 + c}] = 12;
        }
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            net.blocks.push_back({r * 3 + c, r * 3 + c + 1, (r + 1) * 3 + c + 1, (r + 1) * 3 + c});
    // The roads at node 4 each lie between two blocks of the union, so they drop out and node 4
    // with them. The outline runs opposite to the blocks: north along 0, 3, 6, then east.
    EXPECT_EQ(UnionBoundary(net, {0, 1, 2, 3}), (std::vector<int>{0, 3, 6, 7, 8, 5, 2, 1}));
    // Blocks 0 and 3 share node 4 but no road. One outline would pass that node twice, so the
    // result is empty.
    EXPECT_TRUE(UnionBoundary(net, {0, 3}).empty()) << "blocks touching at a corner only";

    const std::vector<TrafficCircuit> circuits = CityCircuits(net, 1);
    ASSERT_GE(circuits.size(), 5u);
    // Block 0 (the 0..100 square) is driven clockwise from above, the block on the right: its
    // north side eastwards, a quarter of the width (3 m) inside the road's centre line, clear
    // of the crossing road (half its width and 2 m).
    const TrafficCircuit& first = circuits[0];
    EXPECT_FALSE(first.tour);
    ASSERT_EQ(first.points.size(), 8u);
    // With roads 12 wide, z = 100 - 12 / 4 = 97. The crossing roads at x = 0 and x = 100 take 12 /
    // 2 + 2 = 8 off either end, leaving 8 to 92. Two such points on four sides make the 8 points.
    EXPECT_NEAR(first.points[0].z, 97, 1e-4);
    EXPECT_NEAR(first.points[0].x, 8, 1e-4);
    EXPECT_NEAR(first.points[1].x, 92, 1e-4);
    EXPECT_TRUE(circuits.back().tour);
    EXPECT_EQ(circuits.back().points.size(), 16u);
}

TEST(CityDesign, AHeightMapBesideTheFileGivesTheTerrainItsHeights) {
    test_support::TempFolder folder;
    // 2 x 2 pixels: the top row (far end, +z) white, the bottom row black.
    Image map = Image::Filled(2, 2, {0, 0, 0, 1});
    map.Set(0, 0, {1, 1, 1, 1});
    map.Set(1, 0, {1, 1, 1, 1});
    ASSERT_TRUE(WritePng((folder / "hills.png").string(), map));
    Json j = WriteCityDesign(Small());
    // Three rows of samples over two rows of pixels put the middle row between white and black, so
    // its height has to be blended.
    j["terrain"]["resolution"] = 3;
    // Rewrites the same design file with another heightMap and loads it again. The unnamed stream
    // closes at the end of its statement, so the text is written out before the file is read.
    auto read = [&](const std::string& heightMap) {
        j["terrain"]["heightMap"] = heightMap;
        const std::string file = (folder / "city.json").string();
        std::ofstream(file) << j.dump();
        return ReadCityDesignFile(file);
    };
    const CityDesignResult ok = read("hills.png");
    ASSERT_TRUE(ok.ok()) << ok.error;
    const std::vector<float> h = CityTerrainHeights(ok.design->terrain);
    ASSERT_EQ(h.size(), 9u);
    EXPECT_FLOAT_EQ(h[0], 0);        // row 0, the near end: black
    EXPECT_NEAR(h[4], 0.5f, 0.01f);  // the middle: half way
    EXPECT_FLOAT_EQ(h[8], 1);        // the far end: white
    EXPECT_EQ(WriteCityDesign(*ok.design)["terrain"]["heightMap"], "hills.png");
    // A FIFO beside the design is refused at once instead of blocking the read; an image whose
    // header claims 16000 x 16000 pixels is refused before its pixels are allocated.
    ASSERT_EQ(mkfifo((folder / "pipe.png").c_str(), 0600), 0);
    std::string huge;
    {
        std::ifstream in(folder / "hills.png", std::ios::binary);
        huge.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(huge.size(), 24u);
    // A PNG has an 8-byte signature, then the chunk's length and type of 4 bytes each, so the
    // width is at byte 16 and the height at 20, high byte first: 0x3e80 is 16000. The literal
    // starts with zero bytes, so its length must be given.
    for (int i : {16, 20}) huge.replace(i, 4, std::string("\0\0\x3e\x80", 4));  // IHDR size
    std::ofstream(folder / "huge.png", std::ios::binary) << huge;
    std::filesystem::create_directory(folder / "folder.png");
    const std::pair<const char*, const char*> bad[] = {
        {"missing.png", "cannot read the image"},
        {"../hills.png", "expected a file name beside the design"},
        {"/etc/hosts", "expected a file name beside the design"},
        {"pipe.png", "not a regular file"},
        {"folder.png", "folder"},
        {"huge.png", "is 16000 x 16000 pixels, more than 4096 a side"},
    };
    for (const auto& [name, reason] : bad) {
        const CityDesignResult refused = read(name);
        EXPECT_FALSE(refused.ok()) << name;
        EXPECT_NE(refused.error.find(": /terrain/heightMap: "), std::string::npos) << refused.error;
        EXPECT_NE(refused.error.find(reason), std::string::npos) << refused.error;
    }
}
