/*
 * Runs city cells inside a real engine with physics: a grid of nodes is joined by roads, the graph
 * finds the closed blocks, and each block gets a cell that fills with lots and buildings. Roads
 * must exist before the cells are made. Making or updating a cell lays out its lots at once but
 * spreads the buildings over later frames, and a second update is refused until that work ends, so
 * tests settle the cells before they update them again. Road ribbons and crossing patches follow
 * from the graph's road operations alone, with no cells or frames needed.
 */
#include "roadgraph/city/tesmo_cell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/component_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_system.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "roadgraph/city/register_city_components.h"
#include "roadgraph/city/tesmo_road_mesh.h"
#include "roadgraph/tesmo_graph.h"
#include "tests/designer/geometry/mesh_checks.h"

using namespace korvel;

namespace {

// A grid city built through the graph's own operations: columns x rows nodes `spacing` apart,
// roads 10 wide, the blocks found and their cells made.
class CityFixture : public ::testing::Test {
  protected:
    // The city components are registered before the graph is asked for cells, because the graph
    // makes its cells from the registered type. The layer numbers are the ones the tests use for
    // ray masks and layer checks.
    CityFixture() {
        Layers::SetName(8, "Terrain");
        Layers::SetName(9, "Cell");
        Layers::SetName(10, "Road");
        Layers::SetName(11, "Node");
        RegisterCityComponents();
        InstallPhysics(engine);
        graph = &engine.scene().CreateObject("Graph").AddComponent<TesmoGraph>();
    }
    // Layer names outlive the engine of one test, so they are reset for the next.
    ~CityFixture() override { Layers::ResetNames(); }

    // Nodes are stored row by row, so column c of row r is nodes[r * columns + c]. All nodes are
    // made first, because a road to the next row needs a node that a single pass would not have
    // made yet. Each node is joined only to its right and next-row neighbours, so no pair is
    // joined twice: 3 x 3 nodes give 6 + 6 = 12 roads.
    void Grid(int columns, int rows, float spacing) {
        std::vector<TesmoNode*> nodes;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                Ref<TesmoNode> n = graph->NewMasterNode({c * spacing, 0, r * spacing}, 1);
                ASSERT_TRUE(n);
                nodes.push_back(n.get());
            }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                TesmoNode& n = *nodes[r * columns + c];
                if (c + 1 < columns) {
                    ASSERT_TRUE(graph->ConnectNodes(n, *nodes[r * columns + c + 1], 10, 6, 12));
                }
                if (r + 1 < rows) {
                    ASSERT_TRUE(graph->ConnectNodes(n, *nodes[(r + 1) * columns + c], 10, 6, 12));
                }
            }
    }

    // A cell of another type gives a null entry and is not skipped, so indices stay those of
    // graph->cells and the first test can report it.
    std::vector<TesmoCell*> Cells() {
        std::vector<TesmoCell*> out;
        for (const Ref<GraphCell>& c : graph->cells)
            out.push_back(dynamic_cast<TesmoCell*>(c.get()));
        return out;
    }

    // Each new cell starts its update inside this call: processing() is already true when it
    // returns, before any frame has run.
    void MakeCells() { graph->UpdateCells(graph->FindCycles()); }

    bool AnyProcessing() {
        for (TesmoCell* c : Cells())
            if (c && c->processing()) return true;
        return false;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }

    // Frames until no cell is processing; the number of frames it took.
    int Settle(int limit = 500) {
        // The limit keeps a cell that never finishes from hanging the test. With nothing in
        // progress the result is 0 and no frame runs.
        int frames = 0;
        while (AnyProcessing() && frames < limit) {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    // The scene in the engine owns the graph, so the plain pointer below is valid for as long as
    // the engine lives.
    Engine engine;
    TesmoGraph* graph = nullptr;
};

TEST_F(CityFixture, GridBlocksFillWithLotsAndBuildingsOverSeveralFrames) {
    Grid(3, 3, 120);
    MakeCells();
    const std::vector<TesmoCell*> cells = Cells();
    // 3 x 3 nodes enclose 2 x 2 blocks.
    ASSERT_EQ(cells.size(), 4u);
    for (TesmoCell* cell : cells) {
        ASSERT_NE(cell, nullptr) << "the graph makes the registered TesmoCell";
        EXPECT_EQ(cell->lastRefusal(), BlockRefusal::kNone);
        EXPECT_TRUE(cell->object().CompareTag("Cell"));
        EXPECT_EQ(cell->object().layer(), 9);
        EXPECT_FALSE(cell->lots.empty());
        EXPECT_TRUE(cell->processing());
        // No frame has run yet, so this share was built inside MakeCells.
        EXPECT_EQ(cell->buildings.Count(), cell->buildingsPerFrame) << "the first frame's share";
    }
    EXPECT_GT(Settle(), 1);
    for (TesmoCell* cell : cells) {
        EXPECT_FALSE(cell->processing());
        int built = 0;
        // A lot may be left empty on purpose; each of the others must have exactly one building.
        for (const TesmoLot& lot : cell->lots) built += lot.empty ? 0 : 1;
        EXPECT_EQ(built, cell->buildings.Count());
        // More buildings than one share, or the spreading over frames would not have been
        // exercised.
        EXPECT_GT(built, cell->buildingsPerFrame);
        for (const Ref<SceneObject>& b : cell->buildings) {
            ASSERT_TRUE(b);
            EXPECT_EQ(b->parent(), &cell->object());
            EXPECT_NE(b->FindChild("Roof"), nullptr);
        }
        // The surface carries a tint and the collider cell picking hits.
        const auto* holder = cell->object().GetComponent<MeshHolder>();
        ASSERT_NE(holder, nullptr);
        EXPECT_FALSE(holder->mesh.triangles.empty());
        auto* renderer = cell->object().GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_TRUE(renderer->material().HasProperty("_Color"));
        const auto* collider = cell->object().GetComponent<MeshCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->mesh);
    }
}

TEST_F(CityFixture, PickRayDownHitsTheCellSurface) {
    Grid(2, 2, 120);
    MakeCells();
    Settle();
    Frames(1);
    // The ray starts above the middle of the block, which spans 0 to 120, and reaches down to y =
    // -50. The mask leaves only layer 9, so no object on another layer can take the hit.
    const auto hit = Physics::Raycast({60, 50, 60}, Vector3::Down(), 100, LayerMask::Of(9));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->object(), &Cells().front()->object());
}

TEST_F(CityFixture, LotsStandOnTheTerrainUnlessTheyUseTheRoadHeight) {
    // A flat terrain block whose top lies 5 m above the roads.
    SceneObject& terrain = engine.scene().CreateObject("Terrain");
    terrain.SetLayer(8);
    terrain.placement().SetPosition({60, 0, 60});
    // Centred at y = 0 with height 10, the box has its top at 5. It spans -140 to 260 in x and z,
    // well past the block's 0 to 120.
    terrain.AddComponent<BoxCollider>().size = {400, 10, 400};
    Frames(3);  // the box takes its size at the next physics step
    // Shows that the terrain can be hit before any lot is laid out, so a wrong lot height below is
    // not due to a missing collider.
    ASSERT_TRUE(
        Physics::Raycast({110, 1000, 110}, Vector3::Down(), 2000, LayerMask::Of(8)).has_value());
    Grid(2, 2, 120);
    MakeCells();
    Settle();
    TesmoCell* cell = Cells().front();
    ASSERT_FALSE(cell->lots.empty());
    for (const TesmoLot& lot : cell->lots)
        for (Vector3 p : lot.lotPrint) EXPECT_NEAR(p.y, 5, 1e-3);
    cell->lotsUseRoadHeight = true;
    // The cell has settled, so this update is accepted. The lots are read straight after it, since
    // only the buildings wait for later frames.
    cell->UpdateCell();
    for (const TesmoLot& lot : cell->lots)
        for (Vector3 p : lot.lotPrint) EXPECT_NEAR(p.y, 0, 1e-3);
}

TEST_F(CityFixture, CulDeSacIntoTheBlockIsKeptFreeOfLots) {
    Grid(2, 2, 160);
    // A dead end from the corner (0, 0) into the block, ending at (60, 60).
    Ref<TesmoNode> end = graph->NewMasterNode({60, 0, 60}, 1);
    ASSERT_TRUE(end);
    // masterGraph[0] is the node at (0, 0), because Grid makes that one first.
    ASSERT_TRUE(graph->ConnectNodes(*graph->masterGraph[0], *end, 10, 6, 12));
    MakeCells();
    Settle();
    // A dead end closes no loop of its own, so the block stays one cell.
    ASSERT_EQ(Cells().size(), 1u);
    TesmoCell* cell = Cells().front();
    EXPECT_EQ(cell->lastRefusal(), BlockRefusal::kNone);
    ASSERT_FALSE(cell->lots.empty());
    // No lot reaches the dead-end road: every lot corner keeps half a road width from it.
    for (const TesmoLot& lot : cell->lots)
        for (Vector3 p : lot.lotPrint)
            EXPECT_GE(DistanceToSegment(Vector2z(p), {0, 0}, {60, 60}), 5 - 0.01f)
                << p.x << ", " << p.z;
}

TEST_F(CityFixture, UpdateCellWhileStillProcessingIsRefusedWithTheError) {
    Grid(2, 2, 120);
    MakeCells();
    TesmoCell* cell = Cells().front();
    ASSERT_TRUE(cell->processing());
    const int before = cell->buildings.Count();
    // Capturing starts after the cells are made, so only messages from UpdateCell are counted.
    LogCapture log;
    cell->UpdateCell();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, kCellStillProcessing));
    EXPECT_EQ(cell->buildings.Count(), before) << "the running update goes on untouched";
    // Once the running update has ended, the same call is accepted and starts a new one.
    Settle();
    log.Clear();
    cell->UpdateCell();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(cell->processing());
}

TEST_F(CityFixture, SameSeedRebuildsTheSameCellAnotherSeedChangesIt) {
    Grid(2, 2, 160);
    MakeCells();
    Settle();
    TesmoCell* cell = Cells().front();
    // A wide segment range and no snapping give the seed room to change the lots. The parameters
    // take effect at the next UpdateCell.
    cell->parameters.minSegmentSize = 14;
    cell->parameters.maxSegmentSize = 30;
    cell->parameters.snapSize = 0;
    // Returns copies, because UpdateCell replaces the lots the prints are read from.
    auto prints = [&] {
        std::vector<List<Vector3>> out;
        for (const TesmoLot& lot : cell->lots) out.push_back(lot.lotPrint);
        return out;
    };
    cell->UpdateCell();
    Settle();
    const auto first = prints();
    // A second update with the same seed must begin its random sequence again; state kept from the
    // first would change the lots here.
    cell->UpdateCell();
    Settle();
    EXPECT_EQ(prints(), first);
    cell->parameters.seedValue = 99;
    cell->UpdateCell();
    Settle();
    EXPECT_NE(prints(), first);
}

TEST_F(CityFixture, RebuildingReplacesTheOldBuildings) {
    Grid(2, 2, 120);
    MakeCells();
    Settle();
    TesmoCell* cell = Cells().front();
    // The Ref does not keep the building alive: it turns false once the object is destroyed, which
    // is how the test sees the removal.
    const Ref<SceneObject> old = cell->buildings[0];
    cell->parameters.buildingType = 1;
    cell->UpdateCell();
    EXPECT_FALSE(old) << "destroyed at once";
    Settle();
    // The buildings are the cell's only children, so any old one left behind would make this count
    // too high.
    EXPECT_EQ(static_cast<int>(cell->object().children().size()), cell->buildings.Count());
}

TEST_F(CityFixture, DisablingTheCellStopsItsUpdate) {
    Grid(2, 2, 120);
    MakeCells();
    TesmoCell* cell = Cells().front();
    ASSERT_TRUE(cell->processing());
    // Disabling drops the update in progress. If the cell still counted as processing afterwards,
    // the UpdateCell below would be refused with an error.
    cell->SetEnabled(false);
    EXPECT_FALSE(cell->processing());
    cell->SetEnabled(true);
    LogCapture log;
    cell->UpdateCell();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(CityFixture, CellWithTooFewNodesMakesNothing) {
    Grid(2, 2, 120);
    MakeCells();
    Settle();
    TesmoCell* cell = Cells().front();
    // The cell is cut down after a full build, so the checks also show that earlier lots,
    // buildings and surface are cleared. The mesh components themselves stay, with nothing in
    // them.
    cell->cycleNodes.resize(2);
    cell->UpdateCell();
    EXPECT_EQ(cell->lastRefusal(), BlockRefusal::kTooFewPoints);
    EXPECT_FALSE(cell->processing());
    EXPECT_TRUE(cell->lots.empty());
    EXPECT_TRUE(cell->buildings.empty());
    EXPECT_TRUE(cell->object().GetComponent<MeshHolder>()->mesh.vertices.empty());
    EXPECT_FALSE(cell->object().GetComponent<MeshCollider>()->mesh);
}

TEST_F(CityFixture, RandomColorIsOpaqueAndNewEachCall) {
    Grid(2, 2, 120);
    MakeCells();
    TesmoCell* cell = Cells().front();
    const Color a = cell->RandomColor(), b = cell->RandomColor();
    // Two calls in a row on one cell must differ, so the colour cannot be a fixed function of its
    // parameters.
    EXPECT_FALSE(a == b);
    for (Color c : {a, b}) {
        EXPECT_EQ(c.a, 1);
        for (float v : {c.r, c.g, c.b}) {
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 1);
        }
    }
}

TEST_F(CityFixture, HidingTheCellSwitchesOnlyItsSurfaceOff) {
    Grid(2, 2, 120);
    MakeCells();
    graph->DisableCellGraphics();
    TesmoCell* cell = Cells().front();
    EXPECT_FALSE(cell->object().GetComponent<MeshRenderer>()->enabled());
    // The collider stays on, so a hidden cell can still be picked by a ray.
    EXPECT_TRUE(cell->object().GetComponent<MeshCollider>()->enabled());
    graph->EnableCellGraphics();
    EXPECT_TRUE(cell->object().GetComponent<MeshRenderer>()->enabled());
}

TEST_F(CityFixture, RoadsGetRibbonsAndCrossingsGetPatches) {
    // MakeCells is not called: connecting the nodes is enough to build ribbons and patches.
    Grid(3, 3, 120);
    ASSERT_FALSE(graph->roads.empty());
    for (const Ref<SceneObject>& road : graph->roads) {
        ASSERT_TRUE(road);
        ASSERT_NE(road->GetComponent<TesmoRoadMesh>(), nullptr);
        const auto* holder = road->GetComponent<MeshHolder>();
        ASSERT_NE(holder, nullptr);
        EXPECT_FALSE(holder->mesh.triangles.empty());
        // The ribbon stops half a width short of a node where roads meet square.
        const Vector3 size = holder->mesh.bounds.extents * 2;
        EXPECT_NEAR(std::max(size.x, size.z), 120 - 2 * 5, 0.01) << road->name();
        EXPECT_NEAR(std::min(size.x, size.z), 10, 0.01) << road->name();
        EXPECT_TRUE(road->GetComponent<MeshCollider>()->mesh);
    }
    // Every node joins two to four roads; the patch fills the square they leave open.
    for (const Ref<TesmoNode>& n : graph->masterGraph) {
        SceneObject* patch = n->nodeObject->FindChild("Intersection");
        ASSERT_NE(patch, nullptr) << n->name;
        const Mesh& m = patch->GetComponent<MeshHolder>()->mesh;
        // Ends 10 wide that stop 5 from the node leave a square of 10 x 10 = 100, the same at
        // corners, T junctions and the centre crossing.
        EXPECT_NEAR(korvel::testing::Area(m), 100, 0.01) << n->name;
    }
}

TEST_F(CityFixture, RemovingARoadLetsTheOthersReachFurther) {
    Grid(3, 1, 120);  // V0 - V1 - V2 in a straight line
    SceneObject* second =
        graph->FindRoad(TesmoEdge::NameOf(*graph->masterGraph[1], *graph->masterGraph[2]));
    SceneObject* first =
        graph->FindRoad(TesmoEdge::NameOf(*graph->masterGraph[0], *graph->masterGraph[1]));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Reads the mesh at the time of the call, so it can be used before and after the change.
    auto length = [](SceneObject* road) {
        const Vector3 e = road->GetComponent<MeshHolder>()->mesh.bounds.extents * 2;
        return std::max(e.x, e.z);
    };
    // V0 is a dead end and takes nothing off; V1 joins two roads and takes 5, so 120 - 5 = 115.
    EXPECT_NEAR(length(first), 115, 0.01) << "stopped half a width short of V1";
    const std::string name =
        second->name();  // DestroyRoad reads the name after destroying the road
    graph->DestroyRoad(name);
    // V1 now has one road and no longer shortens it. No frame is run, so the ribbon was rebuilt
    // inside DestroyRoad.
    EXPECT_NEAR(length(first), 120, 0.01) << "a dead end again";
}

}  // namespace
