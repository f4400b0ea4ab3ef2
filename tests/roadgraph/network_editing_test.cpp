/*
 * Drives a road graph through creating, joining, moving, deleting and clearing nodes, and checks
 * that its separate records of one network stay in step. Nodes sit in masterGraph and as scene
 * objects, while a road shows up as an entry in graphEdges, an object in roads and a neighbour in
 * adjacentNodes at both ends. Tests place nodes with Node, join them with Connect and read those
 * records back. Names count up from V0 in creation order, so the order of the Node calls decides
 * the road names that later steps look up. Refusals are checked by a false result, the captured
 * log and unchanged state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_system.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/world_lines.h"
#include "engine/scene/field_json.h"
#include "roadgraph/register_roadgraph_components.h"
#include "tests/roadgraph/graph_fixture.h"

namespace korvel {
namespace {

using NameList = std::vector<std::string>;

// Adds nothing to the fixture. TEST_F takes the suite name from the class, so the empty class
// gives these tests a name of their own.
class NetworkEditing : public testing::GraphFixture {};

TEST_F(NetworkEditing, GraphMakesItsHoldersAndNamesNodesInOrder) {
    const std::vector<SceneObject*>& holders = graphObject->children();
    // Asserted rather than expected, because the lines below index up to holders[3] and a shorter
    // list would be read past its end.
    ASSERT_EQ(holders.size(), 4u);
    EXPECT_EQ(holders[0]->name(), "CellsHolder");
    EXPECT_EQ(holders[1]->name(), "RoadHolder");
    EXPECT_EQ(holders[2]->name(), "SecondaryRoads");
    EXPECT_EQ(holders[3]->name(), "NodeHolder");
    EXPECT_EQ(graph->roadMask, LayerMask::Of(8));
    EXPECT_EQ(graph->roadMask2, LayerMask::Of(10));
    EXPECT_EQ(graph->cellMask, LayerMask::Of(9));

    // The third argument is the node's scale, which shows up below as the graphic's local scale of
    // 7 on all three axes.
    TesmoNode& a = Node(0, 0, 7);
    TesmoNode& b = Node(100, 50);
    EXPECT_EQ(a.name, "V0");
    EXPECT_EQ(b.name, "V1");
    EXPECT_EQ(b.nodeNumber, 1);
    EXPECT_EQ(graph->nodeCount, 2);
    EXPECT_EQ(Names(graph->masterGraph), (NameList{"V0", "V1"}));
    ASSERT_TRUE(a.nodeObject);
    EXPECT_EQ(a.nodeObject->name(), "V0");
    EXPECT_EQ(a.nodeObject->parent(), graph->nodeHolder.get());
    EXPECT_EQ(b.nodeObject->placement().position(), (Vector3{100, 0, 50}));
    SceneObject* graphic = a.nodeObject->FindChild("Graphic");
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->tag(), "Node");
    EXPECT_EQ(graphic->layer(), 11);
    EXPECT_EQ(graphic->placement().localScale(), (Vector3{7, 7, 7}));

    graph->ChangeNodeScale(3);
    EXPECT_EQ(graphic->placement().localScale(), (Vector3{3, 3, 3}));
    graph->DisableNodeGraphics();
    EXPECT_FALSE(graphic->activeSelf());
    graph->EnableNodeGraphics();
    EXPECT_TRUE(graphic->activeSelf());

    Material active;
    a.ChangeMaterial(&active);
    ASSERT_NE(graphic->GetComponent<MeshRenderer>(), nullptr);
    // Compares addresses, so the renderer has to draw with this very material and not with a copy
    // of it.
    EXPECT_EQ(graphic->GetComponent<MeshRenderer>()->drawnMaterial(), &active);
}

TEST_F(NetworkEditing, EdgesAreDrawnAsGreenLinesWhenAsked) {
    TesmoNode& a = Node(0, 0);
    TesmoNode& b = Node(100, 0);
    TesmoNode& c = Node(0, 100);
    ASSERT_TRUE(Connect(a, b));
    ASSERT_TRUE(Connect(a, c));
    // Throws away lines left from the setup, so that the empty result below speaks for a single
    // AfterUpdate with both flags off.
    TakeDrawnLines();
    graph->AfterUpdate();
    EXPECT_TRUE(TakeDrawnLines().empty());
    graph->drawEdges = true;
    graph->AfterUpdate();
    const std::vector<LineBatch> lines = TakeDrawnLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].material.color, Color::Green());
    // Segments are a flat list in which two points in a row make one line: a to b, then a to c, in
    // the order the edges were made.
    EXPECT_EQ(lines[0].segments,
              (std::vector<Vector3>{{0, 0, 0}, {100, 0, 0}, {0, 0, 0}, {0, 0, 100}}));
    // The found cycles, closed, on their own flag.
    ASSERT_TRUE(Connect(b, c));
    // The third road closes the triangle a, b, c, which gives one cycle to draw. Edge drawing is
    // switched off so that the single batch below can come from the cycles alone.
    graph->FindCycles();
    graph->drawEdges = false;
    graph->drawCycles = true;
    graph->AfterUpdate();
    const std::vector<LineBatch> cycleLines = TakeDrawnLines();
    ASSERT_EQ(cycleLines.size(), 1u);
    // Three sides of two points each; without the closing side there would be 4.
    EXPECT_EQ(cycleLines[0].segments.size(), 6u);
}

TEST_F(NetworkEditing, DeclaredFieldsCarryTheDefaults) {
    // Registration has to come before the lookup by name, which would otherwise have no type to
    // find.
    RegisterRoadGraphComponents();
    const ComponentType* type = ComponentTypes::Find("TesmoGraph");
    ASSERT_NE(type, nullptr);
    Json written;
    // Each field writes its current value under its own name, so the checks below cover both the
    // defaults on the live graph and the names used as keys.
    for (const FieldInfo& f : type->fields) f.write(*graph, written[f.name]);
    EXPECT_EQ(written["nodeSpacing"], 50);
    EXPECT_EQ(written["intersectionAngleLimit"], 20);
    EXPECT_EQ(written["roadTag"], "Road");
    // The holder is a reference to a scene object and is written as its path from the graph object
    // down.
    EXPECT_EQ(written["boundaryHolder"], "Graph/RoadHolder");
    EXPECT_EQ(written["lotDeviance"], 0.5);
    EXPECT_TRUE(ComponentTypes::Invoke(*graph, "ClearGraph"));
    ASSERT_NE(ComponentTypes::Find("TesmoRoad"), nullptr);
}

TEST_F(NetworkEditing, NodeWithoutGraphicWarnsOnEveryGraphicOperation) {
    TesmoNode& a = Node(0, 0);
    engine.scene().DestroyAtOnce(*a.nodeObject->FindChild("Graphic"));
    // Cleared by hand after the graphic is destroyed, so that the node has no graphic left and the
    // three calls below must take their warning path.
    a.graphicTransform = nullptr;
    LogCapture log;
    graph->ChangeNodeScale(2);
    graph->DisableNodeGraphics();
    graph->EnableNodeGraphics();
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning, "Update Graphic Scale Did Not Return a Sphere Transform from Node: V0"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Disable Graphic Did Not Return a Sphere Transform from Node: V0"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Enable Graphic Did Not Return a Sphere Transform from Node: V0"));
}

TEST_F(NetworkEditing, PositionsThatAreNoNumbersAreRefused) {
    TesmoNode& a = Node(0, 0);
    LogCapture log;
    EXPECT_FALSE(graph->NewMasterNode({std::nanf(""), 0, 0}, 1));
    EXPECT_FALSE(graph->NewMasterNode({0, INFINITY, 0}, 1));
    // A refused node uses up no number: the count is still 1 from the node made first.
    EXPECT_EQ(graph->nodeCount, 1);
    EXPECT_EQ(graph->masterGraph.size(), 1u);
    Ref<TesmoNode> slot = a;
    EXPECT_FALSE(graph->MovedNode(slot, {0, 0, std::nanf("")}));
    EXPECT_EQ(a.position, (Vector3{0, 0, 0}));
    // One warning for each refusal so far: two new nodes and one move.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    // The last node number is never passed.
    graph->nodeCount = INT_MAX;
    // The position is fine here, so the refusal comes from the counter alone. Counting past
    // INT_MAX would overflow a signed int, which is undefined.
    EXPECT_FALSE(graph->NewMasterNode({5, 0, 5}, 1));
    EXPECT_EQ(graph->nodeCount, INT_MAX);
}

TEST_F(NetworkEditing, ConnectingMakesTheEdgeAndItsRoadObject) {
    TesmoNode& a = Node(0, 0);
    TesmoNode& b = Node(100, 40);
    // Given in reverse on purpose. The edge sorts its ends by node number, while the road's
    // control points keep the order of the arguments, and the checks below tell the two apart.
    ASSERT_TRUE(Connect(b, a));
    ASSERT_EQ(graph->graphEdges.size(), 1u);
    const TesmoEdge& e = graph->graphEdges[0];
    EXPECT_EQ(e.name, "V0V1");  // the lower number first, whichever was given first
    EXPECT_EQ(e.v1.get(), &a);
    EXPECT_EQ(Names(a.adjacentNodes), (NameList{"V1"}));
    EXPECT_EQ(Names(b.adjacentNodes), (NameList{"V0"}));
    ASSERT_EQ(graph->roads.size(), 1u);
    SceneObject& road = *graph->roads[0];
    EXPECT_EQ(road.name(), "V0V1");
    EXPECT_EQ(road.tag(), "Road");
    EXPECT_EQ(road.layer(), 10);
    EXPECT_EQ(road.parent(), graph->boundaryHolder.get());
    const TesmoRoad* data = road.GetComponent<TesmoRoad>();
    ASSERT_NE(data, nullptr);
    // From the first argument: B, then the quarter points, then A.
    EXPECT_EQ(data->cpPoints, (List<Vector3>{{100, 0, 40}, {75, 0, 30}, {25, 0, 10}, {0, 0, 0}}));
    EXPECT_EQ(data->roadWidth, 10);
    EXPECT_GE(data->origPoints.size(), 2u);
    EXPECT_EQ(data->origPoints.front(), (Vector3{100, 0, 40}));
    EXPECT_EQ(data->origPoints.back(), (Vector3{0, 0, 0}));
}

TEST_F(NetworkEditing, RoadsMustBeLongerThanTwiceTheirWidth) {
    TesmoNode& a = Node(0, 0);
    TesmoNode& exactly = Node(0, 20);
    TesmoNode& more = Node(20.001f, 0);
    LogCapture log;
    // Width 10 needs a distance above 20, and exactly 20 is not enough; the 20.001 of the other
    // node just passes.
    EXPECT_FALSE(Connect(a, exactly, 10));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Nodes are closer than roadWidth will Allow."));
    EXPECT_TRUE(Connect(a, more, 10));
    // A node joined to itself is no road at any width.
    EXPECT_FALSE(Connect(a, a, -5));
    EXPECT_EQ(graph->graphEdges.size(), 1u);
}

TEST_F(NetworkEditing, DuplicateEdgeInEitherOrder) {
    TesmoNode& a = Node(0, 0);
    TesmoNode& b = Node(100, 0);
    ASSERT_TRUE(Connect(a, b));
    LogCapture log;
    EXPECT_FALSE(Connect(b, a));
    EXPECT_FALSE(Connect(a, b));
    // Both refusals write their line, so the two argument orders are recognised as the same edge.
    EXPECT_EQ(log.Count(LogLevel::Info), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Duplicate Edge!"));
    EXPECT_EQ(graph->roads.size(), 1u);
}

TEST_F(NetworkEditing, SecondRoadAtFifteenDegreesIsRefusedAndAtTwentyFiveAccepted) {
    TesmoNode& a = Node(0, 0);
    TesmoNode& k = Node(100, 0);
    // Puts a node 100 units from a, turned by the given angle from the x axis. The road a-k runs
    // along that axis, so the argument is also the angle between the two roads.
    auto at = [&](float degrees) {
        return &Node(100 * std::cos(degrees * kDegToRad), 100 * std::sin(degrees * kDegToRad));
    };
    TesmoNode* fifteen = at(15);
    TesmoNode* twentyFive = at(-25);
    ASSERT_TRUE(Connect(a, k));
    LogCapture log;
    // 15 degrees is under the default limit of 20. Since this road is refused, the next one at -25
    // is measured against a-k alone.
    EXPECT_FALSE(Connect(a, *fifteen));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Angle Test Failed"));
    EXPECT_TRUE(Connect(a, *twentyFive));
}

TEST_F(NetworkEditing, AngleTestRunsAtBothEndsOnlyWhenTheFirstNodeHasRoads) {
    // b has a road to c; a lies 10 degrees off that road, seen from b.
    TesmoNode& b = Node(0, 0);
    TesmoNode& c = Node(100, 0);
    TesmoNode& a = Node(100 * std::cos(10 * kDegToRad), 100 * std::sin(10 * kDegToRad));
    // Straight up in z from a, so the roads a-d and a-b stand about 100 degrees apart. The angle
    // at a is then no reason to refuse a-b.
    TesmoNode& d = Node(a.position.x, a.position.z + 100);
    ASSERT_TRUE(Connect(b, c));
    // With a road at a, b's end is tested too.
    ASSERT_TRUE(Connect(a, d));
    // Refused for the 10 degrees between b-a and b-c, as the limit is 20.
    EXPECT_FALSE(Connect(a, b));
    // Without one, no test at all: not even b's sharp angle refuses it.
    graph->DestroyRoad("V2V3");
    // The same two nodes and the same 10 degrees at b as before; what has changed is that a, the
    // first argument, has no road left.
    EXPECT_TRUE(Connect(a, b));
}

TEST_F(NetworkEditing, RoadsMayMeetAtANodeButNotEndOnAnotherRoad) {
    TesmoNode& a = Node(0, 0);
    TesmoNode& b = Node(100, 0);
    TesmoNode& c = Node(100, 100);
    TesmoNode& top = Node(50, 100);
    TesmoNode& onRoad = Node(50, 0);
    TesmoNode& far = Node(-100, -100);
    ASSERT_TRUE(Connect(a, b));
    EXPECT_TRUE(Connect(b, c));  // touches a-b at their shared node b
    LogCapture log;
    // The roads meet at (50, 0), but onRoad is not an end of a-b, so this does not count as
    // meeting at a shared node.
    EXPECT_FALSE(Connect(top, onRoad));  // ends on the middle of a-b
    // The straight line from (-100, -100) to (100, 100) runs through (0, 0), where a-b begins.
    // Node a is not an end of the new road, so the touch is not excused as the one at b was.
    EXPECT_FALSE(Connect(far, c));       // crosses a-b
    EXPECT_TRUE(log.lines.empty());      // crossings are refused without a line
    EXPECT_EQ(graph->graphEdges.size(), 2u);
}

TEST_F(NetworkEditing, NeighboursStayClockwiseFromTheEarliest) {
    TesmoNode& centre = Node(0, 0);
    TesmoNode& east = Node(100, 0);
    TesmoNode& west = Node(-100, 0);
    TesmoNode& north = Node(0, 100);
    TesmoNode& south = Node(0, -100);
    // Seen from above with z up: north, east, south, west is clockwise.
    ASSERT_TRUE(Connect(centre, east));
    ASSERT_TRUE(Connect(centre, west));
    ASSERT_TRUE(Connect(centre, north));
    // Clockwise from V1 in the east come V2 in the west and V3 in the north, so the last one added
    // also lands at the end.
    EXPECT_EQ(Names(centre.adjacentNodes), (NameList{"V1", "V2", "V3"}));
    ASSERT_TRUE(Connect(south, centre));
    // South lies between east and west on the clockwise turn, so V4 goes into the middle of the
    // list and not at its end.
    EXPECT_EQ(Names(centre.adjacentNodes), (NameList{"V1", "V4", "V2", "V3"}));
    // Named by the road object itself, as a pick names it: the name outlives the object.
    SceneObject* picked = nullptr;
    for (const auto& road : graph->roads)
        if (road && road->name() == "V0V1") picked = road.get();
    ASSERT_NE(picked, nullptr);
    graph->DestroyRoad(picked->name());
    EXPECT_EQ(Names(centre.adjacentNodes), (NameList{"V4", "V2", "V3"}));
    ASSERT_TRUE(Connect(centre, east));
    // With V1 removed, V4 became the earliest neighbour and the starting point of the turn. East
    // now comes after west and north, so V1 returns at the end instead of its old first place.
    EXPECT_EQ(Names(centre.adjacentNodes), (NameList{"V4", "V2", "V3", "V1"}));

    LogCapture log;
    // Neither a null nor a neighbour already listed may change the list; each is logged, and the
    // four entries remain.
    centre.AddNode(nullptr);
    centre.AddNode(Ref<TesmoNode>(east));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "V0 Trying to Add(null)"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Duplicate Node V1 Trying to add To: V0"));
    EXPECT_EQ(centre.adjacentNodes.size(), 4u);
}

TEST_F(NetworkEditing, GetClockWiseNodeTakesTheSmallestClockwiseTurn) {
    TesmoNode& centre = Node(0, 0);
    // A braced list is evaluated from left to right, so these nodes are V1, V2 and V3 in the order
    // written.
    List<Ref<TesmoNode>> rest{Ref<TesmoNode>(Node(-100, 1)), Ref<TesmoNode>(Node(0, -100)),
                              Ref<TesmoNode>(Node(100, 100))};
    // From straight north: north-east (45), south (180), west (about 270).
    EXPECT_EQ(centre.GetClockWiseNode({0, 0, 1}, rest)->name, "V3");
    EXPECT_EQ(centre.GetClockWiseNode({0, 0, 1}, rest)->name, "V2");
    EXPECT_EQ(centre.GetClockWiseNode({0, 0, 1}, rest)->name, "V1");
    EXPECT_FALSE(centre.GetClockWiseNode({0, 0, 1}, rest));
}

TEST_F(NetworkEditing, NodeWithoutRoadsMovesAnywhere) {
    TesmoNode& a = Node(0, 0);
    Node(100, 0);
    Ref<TesmoNode> slot = a;
    LogCapture log;
    // The target is exactly where the other node stands. With no roads to replot, the move is
    // accepted without a spacing check.
    EXPECT_TRUE(graph->MovedNode(slot, {100, 0, 0}));
    EXPECT_EQ(a.position, (Vector3{100, 0, 0}));
    EXPECT_EQ(a.nodeObject->placement().position(), (Vector3{100, 0, 0}));
    EXPECT_TRUE(log.lines.empty());
}

// One refused move: nodes as (x, z) pairs, roads as index pairs into those nodes, and the full
// list of warnings expected. The first road must exist, because the test reads roads[0] to see
// that it is unchanged.
struct MoveRefusal {
    const char* name;
    std::vector<std::pair<float, float>> nodes;
    std::vector<std::pair<int, int>> roads;
    Vector3 to;  // where V0 is moved
    std::vector<std::string> warnings;
};

// The leading colons are needed: inside korvel, plain testing means korvel::testing, where the
// fixture lives, and not GoogleTest's namespace.
class MoveRefusals : public testing::GraphFixture,
                     public ::testing::WithParamInterface<MoveRefusal> {};

TEST_P(MoveRefusals, LeaveTheNetworkAsItWasWithTheirWarningsInOrder) {
    const MoveRefusal& c = GetParam();
    for (auto [x, z] : c.nodes) Node(x, z);
    for (auto [a, b] : c.roads)
        ASSERT_TRUE(Connect(*graph->masterGraph[a], *graph->masterGraph[b]));
    Ref<TesmoNode> slot = graph->masterGraph[0];
    const Vector3 before = slot->position;
    // Kept by value, so that a replot during the refused move would show up as a difference.
    const List<Vector3> roadBefore = graph->roads[0]->GetComponent<TesmoRoad>()->cpPoints;
    LogCapture log;
    EXPECT_FALSE(graph->MovedNode(slot, c.to));
    std::vector<std::string> warnings;
    // Takes in all captured lines, so a message that is extra, missing or out of order fails the
    // comparison below.
    for (const LogLine& line : log.lines) {
        EXPECT_EQ(line.level, LogLevel::Warning);
        warnings.push_back(line.text);
    }
    EXPECT_EQ(warnings, c.warnings);
    EXPECT_EQ(slot->position, before);
    EXPECT_EQ(graph->roads[0]->GetComponent<TesmoRoad>()->cpPoints, roadBefore);
}

// The second case moves V0 to (250, 10), about 51 from V2, with its road leaving V1 at atan(10 /
// 150), near 4 degrees. In the third, the path from (0, 0) to (200, 0) cuts V2-V3 at (100, 0). In
// the fourth, the path along z = 0 stays clear of the road at z = 100, but the new road from
// (-200, 0) to (0, 200) meets it at (-100, 100).
INSTANTIATE_TEST_SUITE_P(
    NetworkEditing, MoveRefusals,
    ::testing::Values(
        MoveRefusal{"TooCloseToAnotherNode",
                    {{0, 0}, {200, 0}, {0, 200}},
                    {{0, 1}},
                    {0, 0, 160},
                    {"Node Is too Close to V2 Dist: 40",
                     "Cannot Move Node New Position Too Close with other Graph Nodes"}},
        // V1's other road runs to V2: the moved road would leave V1 4 degrees from it.
        MoveRefusal{"SharpAngleAtANeighbour",
                    {{0, 0}, {100, 0}, {200, 0}},
                    {{0, 1}, {1, 2}},
                    {250, 0, 10},
                    {"Cannot Move Node as this exceeds Angle Limits"}},
        MoveRefusal{"MoveLineCrossesARoad",
                    {{0, 0}, {0, 200}, {100, -100}, {100, 100}},
                    {{0, 1}, {2, 3}},
                    {200, 0, 0},
                    {"Cannot Move Node to new position as this will cause road intersections",
                     "Cannot Move Node New Roads Will Cause Intersection"}},
        MoveRefusal{
            "NewRoadCrossesARoad",
            {{0, 0}, {0, 200}, {-150, 100}, {-50, 100}},
            {{0, 1}, {2, 3}},
            {-200, 0, 0},
            {"Cannot Move Node to new position as this will cause road intersections 2 =V0V1",
             "Cannot Move Node New Roads Will Cause Intersection"}}),
    [](const ::testing::TestParamInfo<MoveRefusal>& info) { return info.param.name; });

TEST_F(NetworkEditing, MovedNodeReplotsItsRoadsFromItsNewPlace) {
    TesmoNode& a = Node(0, 0);
    TesmoNode& b = Node(200, 0);
    TesmoNode& c = Node(0, 200);
    ASSERT_TRUE(Connect(b, a));
    ASSERT_TRUE(Connect(a, c));
    Ref<TesmoNode> slot = a;
    ASSERT_TRUE(graph->MovedNode(slot, {-40, 0, -40}));
    const TesmoRoad& ab = *graph->FindRoad("V0V1")->GetComponent<TesmoRoad>();
    // The road was made from b, yet after the move its points start at the moved node. The step to
    // b is (240, 40), so the quarter points lie (60, 10) and (180, 30) from the start.
    EXPECT_EQ(ab.cpPoints,
              (List<Vector3>{{-40, 0, -40}, {20, 0, -30}, {140, 0, -10}, {200, 0, 0}}));
    EXPECT_EQ(graph->FindRoad("V0V2")->GetComponent<TesmoRoad>()->cpPoints.front(),
              (Vector3{-40, 0, -40}));
    // The edge holds its end positions itself, so a move has to update them along with the node
    // and the road object.
    EXPECT_EQ(graph->graphEdges[0].pos1, (Vector3{-40, 0, -40}));
    // The crossing tests see the road where it is now.
    TesmoNode& d = Node(-100, -20);
    TesmoNode& e = Node(0, -20);
    // At z = -20 the moved road a-c passes x of about -36.7, between d and e. Before the move
    // neither road reached below z = 0, so this line would have been free.
    EXPECT_FALSE(Connect(d, e));
}

TEST_F(NetworkEditing, DestroyingANodeTakesItsRoadsAtOnce) {
    TesmoNode& centre = Node(0, 0);
    TesmoNode& east = Node(100, 0);
    TesmoNode& north = Node(0, 100);
    ASSERT_TRUE(Connect(centre, east));
    ASSERT_TRUE(Connect(centre, north));
    ASSERT_TRUE(Connect(east, north));
    // A Ref reads as empty once its node is destroyed, whereas the plain reference centre must not
    // be used after the next line.
    Ref<TesmoNode> gone = centre;
    graph->DestroyMasterNode(centre);
    EXPECT_FALSE(gone);
    EXPECT_EQ(Names(east.adjacentNodes), (NameList{"V2"}));
    EXPECT_EQ(Names(north.adjacentNodes), (NameList{"V1"}));
    ASSERT_EQ(graph->graphEdges.size(), 1u);
    EXPECT_EQ(graph->graphEdges[0].name, "V1V2");
    ASSERT_EQ(graph->roads.size(), 1u);
    // Gone within the same frame.
    EXPECT_EQ(engine.scene().FindByName("V0V1"), nullptr);
    EXPECT_EQ(engine.scene().FindByName("V0"), nullptr);
    // The remaining nodes keep their names and order; they are not renumbered to fill the gap left
    // by V0.
    EXPECT_EQ(Names(graph->masterGraph), (NameList{"V1", "V2"}));

    graph->DestroyRoad("V1V2");
    EXPECT_TRUE(east.adjacentNodes.empty());
    EXPECT_TRUE(north.adjacentNodes.empty());
    EXPECT_TRUE(graph->graphEdges.empty());
    EXPECT_TRUE(graph->roads.empty());
    EXPECT_EQ(engine.scene().FindByName("V1V2"), nullptr);
    // The freed names can be given out again.
    EXPECT_TRUE(Connect(east, north));
}

TEST_F(NetworkEditing, PickRaysFindANodeByItsGraphicUntilItIsDestroyed) {
    InstallPhysics(engine);
    TesmoNode& a = Node(0, 0, 10);
    Node(100, 0, 10);
    const LayerMask nodes = LayerMask::Of(11);
    engine.Frame(Time::physicsStep());  // the colliders take the node scale
    auto hit = Physics::Raycast({0, 50, 0}, {0, -1, 0}, INFINITY, nodes);
    ASSERT_TRUE(hit);
    // The designer names the picked node by the hit collider's parent object.
    EXPECT_EQ(hit->collider->object().parent()->name(), "V0");
    // The scale is the sphere's diameter: scale 10 around y = 0 puts its top at 5.
    EXPECT_NEAR(hit->point.y, 5, 1e-3f);  // a sphere of the node's scale
    graph->DestroyMasterNode(a);
    // No frame runs between the destruction and this ray, so the collider must be gone as soon as
    // the call returns.
    EXPECT_FALSE(Physics::Raycast({0, 50, 0}, {0, -1, 0}, INFINITY, nodes));
    // The other node is still hit, which shows that the miss above is due to the destroyed node
    // and not to a failing query.
    EXPECT_TRUE(Physics::Raycast({100, 50, 0}, {0, -1, 0}, INFINITY, nodes));
}

TEST_F(NetworkEditing, ClearGraphEmptiesEverythingAndRestartsNumbersOnlyWhenItHeldNodes) {
    // A count without nodes behind it: with masterGraph empty, ClearGraph leaves the 5 alone
    // instead of setting it to 0.
    graph->nodeCount = 5;
    graph->ClearGraph();
    EXPECT_EQ(graph->nodeCount, 5);

    TesmoNode& a = Node(0, 0);
    TesmoNode& b = Node(100, 0);
    ASSERT_TRUE(Connect(a, b));
    SceneObject& designerRoad = engine.scene().CreateObject("Designer road");
    // A road object that no edge belongs to, so clearing by graphEdges alone would leave it behind
    // in roads.
    graph->AddRoad(designerRoad);
    graph->ClearGraph();
    EXPECT_EQ(graph->nodeCount, 0);
    EXPECT_TRUE(graph->masterGraph.empty());
    EXPECT_TRUE(graph->graphEdges.empty());
    EXPECT_TRUE(graph->roads.empty());
    EXPECT_TRUE(graph->nodeHolder->children().empty());
    EXPECT_TRUE(graph->boundaryHolder->children().empty());
    EXPECT_EQ(Node(5, 5).name, "V0");
}

}  // namespace
}  // namespace korvel
