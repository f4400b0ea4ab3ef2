// The designer driven by scripted mouse and keys: node chains and loops, refusals, destroying
// nodes and roads, road and cell picking, the GUI column swallowing clicks, F, R and Escape.
#include "engine/render/mesh_renderer.h"
#include "roadgraph/city/tesmo_cell.h"
#include "tests/designer/designer_fixture.h"

namespace korvel::testing {
namespace {

using DesignerInput = DesignerFixture;

// Checks what the designer sets up by itself during the fixture's first frames; the fixture
// assigns neither the graph link, the masks nor the materials.
TEST_F(DesignerInput, StartUpTakesTheGraphsTagsMasksMaterialsAndTheHeightMap) {
    EXPECT_EQ(designer->graph.get(), graph);
    EXPECT_EQ(graph->designer.get(), designer);
    // Despite its name, roadMask selects the terrain layer, 8; roads themselves are on layer 10,
    // in roadMask2.
    EXPECT_EQ(designer->roadMask, LayerMask::Of(8));
    EXPECT_EQ(designer->roadMask2, LayerMask::Of(10));
    EXPECT_EQ(designer->cellMask, LayerMask::Of(9));
    // Two layers in one mask, so that a click in node mode can hit either an existing node or the
    // ground where one is to go.
    EXPECT_EQ(designer->nodeMask, LayerMask::Of(11) | LayerMask::Of(8));
    EXPECT_TRUE(designer->nodeMaterial);
    EXPECT_TRUE(designer->activeMaterial);
    EXPECT_EQ(designer->xResolution, 65);
    // The fixture gives the terrain only a layer; the tag comes from the designer.
    EXPECT_EQ(terrainObject->tag(), "Terrain");
    EXPECT_EQ(designer->curState, "Node");
    EXPECT_EQ(designer->guiSpace, Rect(0, 0, 142, static_cast<float>(Screen::height())));
    // The car is moved to the spawn point although it is inactive.
    EXPECT_EQ(car->placement().position(), spawn->placement().position());
}

// Uses no fixture, so no layer has a name here. The names are shared by all tests, and this one
// depends on the fixture's destructor having reset them.
TEST(DesignerStartUp, MakesAGraphWhenThereIsNoneAndMissingLayersGiveBit31) {
    RenderServices services;
    Engine engine;
    InstallRendering(engine, services, true);
    auto& d = engine.scene().CreateObject("Designer").AddComponent<TesmoDesigner>();
    // The designer does its start-up work in the first frame; until then it has no graph to check.
    engine.Frame(1.0f / 60);
    ASSERT_TRUE(d.graph);
    EXPECT_EQ(d.graph->object().name(), "Graph");
    EXPECT_EQ(d.roadMask, LayerMask::Of(31));
    // Both layers of this mask are missing and give the same bit, so combining them still leaves
    // only bit 31.
    EXPECT_EQ(d.nodeMask, LayerMask::Of(31));
}

TEST_F(DesignerInput, RightClicksDrawAChainAndClosingItMakesABlock) {
    Click(1, 200, 200);
    Click(1, 500, 200);
    Click(1, 500, 500);
    ASSERT_EQ(graph->masterGraph.Count(), 3);
    // Each new node is joined to the one that was current and then becomes current itself: three
    // nodes, two roads.
    EXPECT_EQ(graph->graphEdges.Count(), 2);
    ASSERT_TRUE(designer->curData);
    EXPECT_EQ(designer->curData->name, "V2");
    EXPECT_TRUE(graph->cells.empty());
    Click(1, 200, 500);
    // Right click on the first node: connected to the current one, which stays current.
    Click(1, 200, 200);
    // Four nodes in a chain have three roads; the closing click adds the fourth and no node.
    EXPECT_EQ(graph->graphEdges.Count(), 4);
    EXPECT_EQ(designer->curData->name, "V3");
    EXPECT_EQ(graph->cells.Count(), 1);
    // A right click on the current node does nothing.
    Click(1, 200, 500);
    EXPECT_EQ(graph->graphEdges.Count(), 4);
}

TEST_F(DesignerInput, ATooCloseRightClickRemovesTheNewNodeAndItsNameIsGivenAgain) {
    // Has to exist before the click whose message it should catch.
    LogCapture log;
    Click(1, 200, 200);
    Click(1, 230, 200);  // 30 < 2 x roadWidth
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Failed Graph Test Cannot Add Connection"));
    EXPECT_EQ(graph->masterGraph.Count(), 1);
    // The counter is taken back with the refused node; otherwise the next accepted node would be
    // V2 and leave a gap.
    EXPECT_EQ(graph->nodeCount, 1);
    EXPECT_EQ(designer->curData->name, "V0");
    Click(1, 400, 200);
    EXPECT_EQ(graph->masterGraph.back()->name, "V1");
    // The history runs from oldest to newest, so the front entry shows that the first node was
    // created without logging anything.
    EXPECT_EQ(designer->logHistory().front().text, "Failed Graph Test Cannot Add Connection");
}

TEST_F(DesignerInput, LeftClicksPickReleaseAndMoveTheCurrentNode) {
    Click(1, 200, 200);
    Click(1, 500, 200);
    Click(0, 200, 200);
    EXPECT_EQ(designer->curData->name, "V0");
    // A second click on the current node releases it. With no current node, the next click on a
    // node picks it rather than moving anything.
    Click(0, 200, 200);
    EXPECT_FALSE(designer->curData);
    Click(0, 500, 200);
    Click(0, 500, 400);  // terrain: the current node moves there
    // The target passes through screen pixels and back to the ground, so it is compared to within
    // a metre.
    EXPECT_NEAR(graph->FindNode("V1")->position.z, 400, 1);
    LogCapture log;
    Click(0, 201, 200);  // onto V0's sphere: picks V0 instead of moving
    EXPECT_EQ(designer->curData->name, "V0");
    // V0 is current now and would land 20 m from V1 along each axis, as V1 was moved to (500, 400)
    // above.
    Click(0, 480, 380);  // 28 m from V1: too close
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Could Not Move Node New Position Conflicts Graph"));
}

TEST_F(DesignerInput, ControlLeftClickDestroysANodeAndLeavesNoCurrentNode) {
    Click(1, 200, 200);
    Click(1, 500, 200);
    Click(1, 500, 500);
    // V2 is the current node here, not the one destroyed, yet the selection is dropped all the
    // same. V0 takes its road to V1 with it, leaving only V1 to V2.
    ControlClick(200, 200);
    EXPECT_EQ(graph->masterGraph.Count(), 2);
    EXPECT_EQ(graph->FindNode("V0"), nullptr);
    EXPECT_EQ(graph->graphEdges.Count(), 1);
    EXPECT_FALSE(designer->curData);
}

TEST_F(DesignerInput, RoadModePicksDeselectsAndDestroysRoads) {
    Block();
    designer->ChangeState(UserState::Road);
    Click(0, 350, 200);
    ASSERT_TRUE(designer->curRoad);
    // The expected name is built from the two nodes by TesmoEdge, so the test does not depend on
    // how edge names are spelt.
    EXPECT_EQ(designer->curRoad->object().name(),
              TesmoEdge(*graph->FindNode("V0"), *graph->FindNode("V1")).name);
    // One marker per control point, named from P0, the ends inactive.
    const int points = designer->curRoad->cpPoints.Count();
    ASSERT_EQ(designer->roadPoints.Count(), points);
    EXPECT_EQ(designer->roadPoints[0]->name(), "P0");
    EXPECT_FALSE(designer->roadPoints[0]->activeSelf());
    EXPECT_TRUE(designer->roadPoints[1]->activeSelf());
    EXPECT_FALSE(designer->roadPoints.back()->activeSelf());
    // The preview is drawn by the frame, from the markers made at the pick.
    Frame();
    EXPECT_GT(designer->roadLines.Count(), 2);  // the preview curve
    Click(0, 350, 200);
    EXPECT_FALSE(designer->curRoad);
    EXPECT_TRUE(designer->roadPoints.empty());
    EXPECT_EQ(designer->count, 0);
    // The middle of the road from V1 to V2. No road needs to be selected first: Control and a left
    // click destroy the road under the pointer, taking the four roads to three.
    ControlClick(500, 350);
    EXPECT_EQ(graph->graphEdges.Count(), 3);
    EXPECT_TRUE(graph->cells.empty());  // the block is open now
}

TEST_F(DesignerInput, DraggingAControlPointReplotsTheRoadOnRelease) {
    Click(1, 200, 200);
    Click(1, 600, 200);
    designer->ChangeState(UserState::Road);
    Click(0, 400, 200);
    ASSERT_TRUE(designer->curRoad);
    TesmoRoad& road = *designer->curRoad;
    // Index 1 must be an inner point, since the markers of the two ends are inactive and cannot be
    // dragged.
    ASSERT_GE(road.cpPoints.Count(), 3);
    const Vector3 marker = designer->roadPoints[1]->placement().position();
    const Vector2 from = ScreenOf(marker), to = ScreenOf(marker + Vector3(0, 0, 60));
    Frame({Mouse(InputEvent::Type::MouseMove, -1, from)});  // the GUI pass centres userRect here
    Frame({Mouse(InputEvent::Type::MouseDown, 1, from)});
    EXPECT_EQ(designer->selectedPoint.get(), designer->roadPoints[1].get());
    // One index serves both lists: marker 1 stands for cpPoints[1], which the release writes.
    EXPECT_EQ(designer->pointInt, 1);
    Frame({Mouse(InputEvent::Type::MouseMove, -1, to)});
    EXPECT_NEAR(designer->roadPoints[1]->placement().position().z, marker.z + 60, 1);
    EXPECT_NEAR(road.cpPoints[1].z, marker.z, 0.01);  // written only on release
    Frame({Mouse(InputEvent::Type::MouseUp, 1, to)});
    EXPECT_NEAR(road.cpPoints[1].z, marker.z + 60, 1);
    EXPECT_FALSE(designer->selectedPoint);
}

TEST_F(DesignerInput, ControlClickOnARoadDestroysItAndSelectsTheRoadBehindIt) {
    Click(1, 200, 200);
    Click(1, 500, 200);
    // A road of the designer's own under the graph's road, seen through it from above.
    SceneObject& under =
        designer->CreateRoad("Under", {{200, -5, 200}, {350, -5, 200}, {500, -5, 200}});
    Frame();
    designer->ChangeState(UserState::Road);
    ControlClick(350, 200);
    EXPECT_TRUE(graph->graphEdges.empty());
    ASSERT_TRUE(designer->curRoad);
    // Compares addresses, so only this very object passes, not another road of the same name.
    EXPECT_EQ(&designer->curRoad->object(), &under);
}

TEST_F(DesignerInput, CellModeSelectsTintsAndReleasesCellsAndBoundsTheParameters) {
    Block();
    Frames(30);  // let the cell raise its buildings
    designer->ChangeState(UserState::Cell);
    Click(0, 350, 350);
    ASSERT_TRUE(designer->curCell);
    TesmoCell& cell = *designer->curCell;
    EXPECT_EQ(cell.object().GetComponent<MeshRenderer>()->material().GetColor("_Color"),
              designer->selectionColor);
    // The numbers show the order of the bounds: snapSize comes down from 30 to the segment size of
    // 20 as entered, while both segment sizes go up to the road width of 24. Bounding snapSize
    // after that rise would leave it at 24 and fail here.
    designer->roadWidth = 24;
    designer->minSegmentSize = 20;
    designer->maxSegmentSize = 20;
    designer->snapSize = 30;
    Frame();
    EXPECT_EQ(designer->snapSize, 20);
    EXPECT_EQ(designer->minSegmentSize, 24);
    EXPECT_EQ(designer->maxSegmentSize, 24);
    // The bounded values, not the ones entered, reach the selected cell within the same frame.
    EXPECT_EQ(cell.parameters.snapSize, 20);
    EXPECT_EQ(cell.parameters.minSegmentSize, 24);
    EXPECT_EQ(cell.parameters.roadWidth, 24);
    // The toggle works as a one-time request: the frame applies it to the cell and sets it back to
    // false, leaving the choice in buildingType.
    designer->industrialToggle = true;
    Frame();
    EXPECT_FALSE(designer->industrialToggle);
    EXPECT_EQ(cell.parameters.buildingType, 1);
    EXPECT_EQ(designer->buildType, "BuildingType: Industrial");
    Click(0, 350, 350);
    EXPECT_FALSE(designer->curCell);
    // Releasing a cell only ends the selection; the cell lives on, so the reference taken above
    // can still be used to see that the tint is gone.
    EXPECT_NE(cell.object().GetComponent<MeshRenderer>()->material().GetColor("_Color"),
              designer->selectionColor);
}

TEST_F(DesignerInput, ClicksOverTheGuiColumnDoNothingWhileFREscapeStillWork) {
    // A point of the world that lies under the GUI column on screen.
    const Vector2 underColumn = GuiPoint(70, 600);
    // x = 70 is within the 142 wide column. The move comes a frame ahead so that activeGUI is
    // already set when the button goes down.
    Frame({Mouse(InputEvent::Type::MouseMove, -1, underColumn)});
    ASSERT_TRUE(designer->activeGUI);
    ClickScreen(1, underColumn);
    EXPECT_TRUE(graph->masterGraph.empty());
    // Puts the car away from the spawn point, where it already stands after start-up; without
    // this, R would have no visible effect.
    car->placement().SetPosition({300, 50, 300});
    PressKey(Key::R);
    EXPECT_EQ(car->placement().position(), spawn->placement().position());
    // F swaps the two views: the car is switched on as the design camera goes off, and the next
    // press reverses both.
    PressKey(Key::F);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_FALSE(camera->enabled());
    PressKey(Key::F);
    EXPECT_FALSE(car->activeSelf());
    EXPECT_TRUE(camera->enabled());
    PressKey(Key::Escape);
    EXPECT_TRUE(designer->quitMenu);
    designer->fpsCam = nullptr;  // no car: F leaves the design camera on
    PressKey(Key::F);
    EXPECT_TRUE(camera->enabled());
}

TEST_F(DesignerInput, TheHeightMapIsAsItWasAtStartAfterQuit) {
    // Nothing has changed the heights since start-up, so this copy equals the map the designer has
    // to put back.
    const auto before = terrain->GetHeights(0, 0, 65, 65);
    terrain->SetHeights(3, 4, {{0.5f, 0.7f}, {0.9f, 0.2f}});
    designer->updateTerrain = true;
    Click(1, 200, 200);
    Click(1, 500, 200);
    designer->updateTerrain = true;
    Frame();
    // Makes sure the map really differs before quitting; otherwise the last check would pass
    // without anything being restored.
    EXPECT_NE(terrain->GetHeights(0, 0, 65, 65), before);
    // Quit is called inside the test, while terrain and designer still exist, so that the restored
    // heights can be read. Even the direct SetHeights edit above has to be undone by it.
    engine.Quit();
    EXPECT_EQ(terrain->GetHeights(0, 0, 65, 65), before);
}

}  // namespace
}  // namespace korvel::testing
