// The road graph written as a design and raised again: the same network exactly, through the
// file's text, including what replaying the roads alone would not give (a neighbour order
// whose first road was destroyed, a node number past the last node, roads run from a moved
// node, dragged control points, cell parameters); the designer's keys read back and are
// refused when they name unknown nodes or the wrong number of samples; a design the graph
// refuses names the road.
#include "roadgraph/city/graph_design.h"

#include <nlohmann/json.hpp>

#include "roadgraph/city/register_city_components.h"
#include "roadgraph/city/tesmo_cell.h"
#include "roadgraph/edit_rules.h"
#include "tests/roadgraph/city/graph_fingerprint.h"
#include "tests/roadgraph/graph_fixture.h"

namespace korvel::testing {
namespace {

using Json = nlohmann::json;

class GraphDesign : public GraphFixture {
  protected:
    GraphDesign() { RegisterCityComponents(); }

    // A star round X with two blocks, edited so that no plain replay gives it back.
    void EditedNetwork() {
        TesmoNode& x = Node(0, 0);
        TesmoNode& a = Node(300, 0);
        TesmoNode& b = Node(0, 300);
        TesmoNode& c = Node(-300, 0);
        TesmoNode& d = Node(0, -300);
        for (TesmoNode* n : {&a, &b, &c, &d}) ASSERT_TRUE(Connect(x, *n));
        ASSERT_TRUE(Connect(b, c));
        ASSERT_TRUE(Connect(c, d));
        graph->DestroyRoad(TesmoEdge::NameOf(x, a));  // X's first neighbour goes
        Ref<TesmoNode> moved = &d;
        ASSERT_TRUE(graph->MovedNode(moved, {20, 0, -320}));
        auto* road = graph->FindRoad(TesmoEdge::NameOf(b, c))->GetComponent<TesmoRoad>();
        List<Vector3> points = road->cpPoints;
        points[1] = points[1] + Vector3(-40, 0, 30);
        road->ReplotRoad(points);
        TesmoNode& last = Node(600, 600);
        graph->DestroyMasterNode(last);  // the next number stays past it
        graph->UpdateCells(graph->FindCycles());
        ASSERT_EQ(graph->cells.Count(), 2);
        auto* cell = dynamic_cast<TesmoCell*>(graph->cells[1].get());
        CellParameters p = cell->Parameters();
        p.buildingType = 2;
        p.seedValue = 77;
        cell->parameters = p;
        cell->lotsUseRoadHeight = true;
    }
};

TEST_F(GraphDesign, TheNetworkRaisedFromItsDesignTextIsTheSame) {
    EditedNetwork();
    const std::string before = GraphFingerprint(*graph);
    ASSERT_NE(Names(graph->FindNode("V0")->adjacentNodes).front(), "V2")
        << "the replayed order would start at V2: the case must differ from a replay";
    const std::string text = WriteCityDesign(DesignFromGraph(*graph)).dump();
    const CityDesignResult read = ReadCityDesignText(text, "edited.city.json");
    ASSERT_TRUE(read.ok()) << read.error;
    std::string error;
    ASSERT_TRUE(RebuildGraphFromDesign(*graph, *read.design, 1, error)) << error;
    EXPECT_EQ(FingerprintDifference(GraphFingerprint(*graph), before), "");
    EXPECT_EQ(graph->nodeCount, 6);
}

TEST_F(GraphDesign, NamesThatAreNotNodeNumbersAreGivenInOrder) {
    CityDesign d;
    d.nodes = {{"North", {0, 0, 300}, {}}, {"V7", {0, 0, 0}, {}}, {"South", {0, 0, -300}, {}}};
    d.roads = {{"North", "V7", 10, {}}, {"V7", "South", 10, {}}};
    std::string error;
    ASSERT_TRUE(RebuildGraphFromDesign(*graph, d, 1, error)) << error;
    EXPECT_EQ(Names(graph->masterGraph), (std::vector<std::string>{"V0", "V7", "V8"}));
    EXPECT_EQ(graph->graphEdges.Count(), 2);
    EXPECT_EQ(graph->nodeCount, 9);
}

TEST_F(GraphDesign, ARoadTheGraphRefusesIsNamed) {
    CityDesign d;
    d.nodes = {{"V0", {-100, 0, 0}, {}},
               {"V1", {100, 0, 0}, {}},
               {"V2", {0, 0, -100}, {}},
               {"V3", {0, 0, 100}, {}}};
    d.roads = {{"V0", "V1", 10, {}}, {"V2", "V3", 10, {}}};  // they cross
    std::string error;
    EXPECT_FALSE(RebuildGraphFromDesign(*graph, d, 1, error));
    EXPECT_EQ(error, "/roads/1: the road graph refused the road V2 - V3");
}

// A recorded network (an undo step, a saved design) can hold roads that the rules of new roads
// would refuse, reached by later edits, as random designer operations found: here nodes closer
// than the road's width allows a new road. It is raised again as it stands; joining a node to
// one at its place and crossing roads are still refused.
TEST_F(GraphDesign, ARecordedNetworkPastTheRulesOfNewRoadsIsRaisedAgain) {
    CityDesign d;
    d.nodes = {{"V0", {0, 0, 0}, {}},
               {"V1", {40, 0, 30}, {}},
               {"V2", {0, 0, 200}, {}},
               {"V3", {30, 0, 200}, {}}};
    d.roads = {{"V0", "V1", 30, {}}, {"V0", "V2", 30, {}}, {"V2", "V3", 10, {}}};
    std::string error;
    ASSERT_TRUE(RebuildGraphFromDesign(*graph, d, 1, error)) << error;
    EXPECT_EQ(graph->graphEdges.Count(), 3);
    EXPECT_TRUE(NodesTooClose(graph->FindNode("V0")->position, graph->FindNode("V1")->position, 30))
        << "a new road of this width was to be refused here";
    const std::string before = GraphFingerprint(*graph);
    ASSERT_TRUE(RebuildGraphFromDesign(*graph, DesignFromGraph(*graph), 1, error)) << error;
    EXPECT_EQ(FingerprintDifference(GraphFingerprint(*graph), before), "");

    d.nodes.push_back({"V4", {0, 0, 200}, {}});  // at V2's place
    d.roads.push_back({"V2", "V4", 10, {}});
    EXPECT_FALSE(RebuildGraphFromDesign(*graph, d, 1, error));
    EXPECT_EQ(error, "/roads/3: the road graph refused the road V2 - V4");
}

TEST_F(GraphDesign, TheDesignersKeysAreCheckedWhenRead) {
    EditedNetwork();
    CityDesign design = DesignFromGraph(*graph);
    design.terrain.present = true;
    design.terrain.resolution = 3;
    // An edited terrain may lie below its origin or above its size.
    design.terrain.mapHeights = {0, 0.25f, 0.5f, 0.75f, 1, -0.2f, 1.5f, 0.3f, 0.123456789f};
    design.terrain.inlineHeights = true;
    const std::string good = WriteCityDesign(design).dump();
    const CityDesignResult back = ReadCityDesignText(good, "d.json");
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.design->terrain.mapHeights, design.terrain.mapHeights);  // exactly
    EXPECT_EQ(back.design->nodeCount, 6);
    struct Case {
        std::function<void(Json&)> tamper;
        const char* path;
    };
    const Case cases[] = {
        {[](Json& j) { j["nodes"][0]["neighbours"][0] = "V42"; }, "/nodes/0/neighbours/0"},
        {[](Json& j) { j["terrain"]["heights"].erase(0); }, "/terrain/heights"},
        {[](Json& j) { j["terrain"]["heights"][4] = 1e9; }, "/terrain/heights/4"},
        {[](Json& j) { j["terrain"]["heights"][4] = nullptr; }, "/terrain/heights/4"},
        {[](Json& j) { j["terrain"]["heightMap"] = "map.png"; }, "/terrain/heights"},
        {[](Json& j) { j["nodeCount"] = -3; }, "/nodeCount"},
    };
    for (const Case& c : cases) {
        Json j = Json::parse(good);
        c.tamper(j);
        const CityDesignResult r = ReadCityDesignText(j.dump(), "d.json");
        EXPECT_FALSE(r.ok()) << c.path;
        EXPECT_EQ(r.error.rfind(std::string("d.json: ") + c.path + ": ", 0), 0u) << r.error;
    }
}

}  // namespace
}  // namespace korvel::testing
