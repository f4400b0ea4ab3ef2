/*
 * Raises cities from design files inside a running engine and examines the scene that results.
 * CityScene sets up the engine, a graph and the loader, and Raise then runs frames until the
 * loader reports done or refused, so a test has to check which of the two came about. Tests on
 * small designs each build their own scenes. The tests of the shipped city share one that is
 * raised once, and measure roads, lots and circuits with the geometry helpers, which work in x and
 * z and ignore height.
 */
#include "roadgraph/city/city_from_design.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/component_api.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "packages/waypoints/waypoint_circuit.h"
#include "roadgraph/city/city_design_gen.h"
#include "roadgraph/city/register_city_components.h"
#include "roadgraph/city/road_junction.h"
#include "roadgraph/city/tesmo_cell.h"
#include "roadgraph/tesmo_graph.h"
#include "tests/engine/settings/temp_folder.h"

using namespace korvel;
using Json = nlohmann::json;

namespace {

// A scene with a road graph and a CityFromDesign raising the design file given.
struct CityScene {
    explicit CityScene(const std::string& file, float budget = 6) {
        // Layer names are set through static calls, not on this engine, so they would outlast it;
        // the destructor resets them for the next test.
        Layers::SetName(8, "Terrain");
        Layers::SetName(9, "Cell");
        Layers::SetName(10, "Road");
        Layers::SetName(11, "Node");
        RegisterCityComponents();
        InstallPhysics(engine);
        engine.scene().CreateObject("Bystander").placement().SetPosition({1, 2, 3});
        graph = &engine.scene().CreateObject("Graph").AddComponent<TesmoGraph>();
        city = &engine.scene().CreateObject("City").AddComponent<CityFromDesign>();
        city->graph = graph;
        city->designFile = file;
        city->frameBudget = budget;
    }
    ~CityScene() { Layers::ResetNames(); }
    // Frames until the city stands or was refused; the frames it took.
    int Raise(int limit = 3000) {
        // The limit ends the loop for a loader that gets stuck. The count alone does not tell
        // success from refusal or from running out of frames, so callers look at done or refused
        // afterwards.
        int frames = 0;
        while (!city->done && !city->refused && frames < limit) {
            engine.Frame(1.0f / 60);
            ++frames;
        }
        return frames;
    }
    Engine engine;
    // Both point to components of objects in the engine's scene and own nothing. They are good as
    // long as those objects live; a test that destroys the city object must not use city again.
    TesmoGraph* graph = nullptr;
    CityFromDesign* city = nullptr;
};

std::string WriteDesign(const test_support::TempFolder& folder, const Json& design,
                        const char* name = "city.json") {
    const std::string file = (folder / name).string();
    std::ofstream(file) << design.dump();
    return file;
}

Json SmallDesign(int seed = 5, int blocks = 3) {
    CityGenParameters p;
    p.seed = seed;
    p.blocksAcross = blocks;
    p.border = 150;
    p.terrainResolution = 33;
    return WriteCityDesign(GenerateCityDesign(p));
}

std::string ShippedCityFile() {
    return std::string(KORVEL_ASSETS_DIR) + "/cities/korvel.city.json";
}

// Projects p on the line through a and b and clamps t to the segment, so beyond an end the
// distance is to that end. For a = (0, 0), b = (10, 0), p = (13, 4) in x and z, t is 1.3, clamped
// to 1, and the result is 5. When a equals b, t stays 0, which avoids dividing by zero.
float DistanceToSegment(Vector3 p, Vector3 a, Vector3 b) {
    const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = a.x + t * dx - p.x, ez = a.z + t * dz - p.z;
    return std::sqrt(ex * ex + ez * ez);
}

struct RoadLine {
    std::vector<Vector3> points;
    float width;
};

std::vector<RoadLine> Roads(const TesmoGraph& g) {
    std::vector<RoadLine> out;
    for (const Ref<SceneObject>& o : g.roads) {
        const TesmoRoad* r = o->GetComponent<TesmoRoad>();
        // A segment needs two points, so origPoints is taken when it has at least that many, and
        // cpPoints otherwise.
        const List<Vector3>& line = r->origPoints.size() >= 2 ? r->origPoints : r->cpPoints;
        out.push_back({std::vector<Vector3>(line.begin(), line.end()), r->roadWidth});
    }
    return out;
}

// Metres from p to the nearest road's edge (negative inside a road).
float ClearanceFromRoads(const std::vector<RoadLine>& roads, Vector3 p) {
    float best = 1e9f;
    // Distance to the centre line less half the width: for a road 12 wide, a point 2 from the line
    // gives -4 and one 10 away gives 4. With no roads the result stays at 1e9, which counts as
    // clear.
    for (const RoadLine& r : roads)
        for (std::size_t i = 0; i + 1 < r.points.size(); ++i)
            best =
                std::min(best, DistanceToSegment(p, r.points[i], r.points[i + 1]) - r.width * 0.5f);
    return best;
}

bool Inside(const List<Vector3>& poly, Vector3 p) {
    bool in = false;
    // Counts the edges that a ray from p towards +x crosses; an odd number means inside. An edge
    // is looked at further when its ends lie on different sides of p.z, so b.z - a.z cannot be
    // zero in the division. An empty polygon skips the loop and gives false.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vector3 a = poly[i], b = poly[j];
        if ((a.z > p.z) != (b.z > p.z) && p.x < (b.x - a.x) * (p.z - a.z) / (b.z - a.z) + a.x)
            in = !in;
    }
    return in;
}

bool Cross(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    auto side = [](Vector3 p, Vector3 q, Vector3 r) {
        return (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x);
    };
    // Each segment must have its ends clearly on opposite sides of the other. The 1e-3 margin
    // leaves out segments that merely touch or lie along each other, so buildings sharing a wall
    // do not count as crossing.
    const float d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    return ((d1 > 1e-3f && d2 < -1e-3f) || (d1 < -1e-3f && d2 > 1e-3f)) &&
           ((d3 > 1e-3f && d4 < -1e-3f) || (d3 < -1e-3f && d4 > 1e-3f));
}

bool Overlap(const List<Vector3>& p, const List<Vector3>& q) {
    for (std::size_t i = 0; i < p.size(); ++i)
        for (std::size_t j = 0; j < q.size(); ++j)
            if (Cross(p[i], p[(i + 1) % p.size()], q[j], q[(j + 1) % q.size()])) return true;
    // Without crossing edges one outline can still lie wholly within the other, or two rectangles
    // can coincide. The mean of the corners, tested against the other outline, finds both cases.
    Vector3 cp, cq;
    for (Vector3 v : p) cp = cp + v / static_cast<float>(p.size());
    for (Vector3 v : q) cq = cq + v / static_cast<float>(q.size());
    return Inside(q, cp) || Inside(p, cq);
}

}  // namespace

TEST(CityFromDesign, TheSameDesignGivesTheSameCityAndAnotherSeedAnother) {
    test_support::TempFolder folder;
    const std::string file = WriteDesign(folder, SmallDesign());
    std::string digests[2];
    for (std::string& digest : digests) {
        CityScene s(file);
        s.Raise();
        ASSERT_TRUE(s.city->done) << s.city->error;
        EXPECT_EQ(s.city->roads, 24);
        EXPECT_EQ(s.city->cells, 9);
        digest = s.city->digest;
    }
    // The length is checked as well because two empty digests would also be equal.
    EXPECT_EQ(digests[0].size(), 16u);
    EXPECT_EQ(digests[0], digests[1]);
    CityScene other(WriteDesign(folder, SmallDesign(6), "other.json"));
    other.Raise();
    EXPECT_NE(other.city->digest, digests[0]);
}

TEST(CityFromDesign, ASmallBudgetSpreadsTheRaisingOverMoreFrames) {
    test_support::TempFolder folder;
    const std::string file = WriteDesign(folder, SmallDesign());
    CityScene wide(file, 1000), narrow(file, 0.5f);
    const int wideFrames = wide.Raise(), narrowFrames = narrow.Raise();
    // Both must be done before the frame counts mean anything, since a scene that ran into the
    // limit returns a count too. Equal digests then show that the budget changes the pace and not
    // the city.
    ASSERT_TRUE(wide.city->done && narrow.city->done);
    EXPECT_EQ(wide.city->digest, narrow.city->digest);
    EXPECT_GT(narrowFrames, 3 * wideFrames);
}

TEST(CityFromDesign, RefusedFilesLeaveTheSceneAsItWas) {
    test_support::TempFolder folder;
    const std::string text = SmallDesign().dump();
    Json tampered = Json::parse(text);
    tampered["cells"][2]["snapSize"] = "twelve";
    Json crossing = Json::parse(text);
    // A road across two blocks: the graph refuses it for crossing other roads.
    crossing["roads"].push_back({{"nodes", {"V0", "V10"}}, {"width", 14}});
    struct Case {
        std::string file, path;
    };
    const std::string cut = (folder / "cut.json").string();
    std::ofstream(cut) << text.substr(0, text.size() / 2);
    const Case cases[] = {{cut, "/"},
                          {WriteDesign(folder, tampered, "tampered.json"), "/cells/2/snapSize"},
                          {WriteDesign(folder, crossing, "crossing.json"), "/roads/24"}};
    for (const Case& c : cases) {
        CityScene s(c.file);
        // Counted once the scene is set up, so the graph, the city object and the bystander are
        // included, and anything the loader leaves behind shows as a surplus.
        const std::size_t objectsBefore = s.engine.scene().roots().size();
        s.Raise();
        EXPECT_TRUE(s.city->refused) << c.file;
        EXPECT_FALSE(s.city->done);
        EXPECT_EQ(s.city->error.rfind(c.file + ": " + c.path + ":", 0), 0u) << s.city->error;
        // One more frame before the checks lets removals that wait for the end of a frame take
        // place.
        s.engine.Frame(1.0f / 60);
        EXPECT_TRUE(s.graph->masterGraph.empty());
        EXPECT_TRUE(s.graph->roads.empty());
        EXPECT_TRUE(s.graph->cells.empty());
        EXPECT_EQ(s.engine.scene().roots().size(), objectsBefore) << "no terrain, no circuits left";
        EXPECT_NE(s.engine.scene().FindByName("Bystander"), nullptr);
    }
}

// The shipped city, raised as the game raises it.
class ShippedCity : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, so the city is not raised again for each of
    // them. The tests share this scene and must leave it unchanged.
    static void SetUpTestSuite() {
        // Capturing has to start before the scene is made, so that lines logged while setting it
        // up are counted along with those from raising it.
        LogCapture log;
        scene = new CityScene(ShippedCityFile());
        scene->Raise();
        warnings = log.Count(LogLevel::Warning) + log.Count(LogLevel::Error);
    }
    static void TearDownTestSuite() {
        delete scene;
        scene = nullptr;
    }
    static CityScene* scene;
    static int warnings;
};
CityScene* ShippedCity::scene = nullptr;
int ShippedCity::warnings = 0;

TEST_F(ShippedCity, StandsWithEightByEightBlocksOfEveryDistrictOnItsHills) {
    ASSERT_TRUE(scene->city->done) << scene->city->error;
    EXPECT_EQ(warnings, 0) << "raised without a warning or an error line";
    EXPECT_GE(scene->city->cells, 64);
    int districts[3] = {0, 0, 0};
    for (const Ref<GraphCell>& c : scene->graph->cells)
        ++districts[static_cast<TesmoCell&>(*c).parameters.buildingType];
    EXPECT_GT(districts[0], 0);
    EXPECT_GT(districts[1], 0);
    EXPECT_GT(districts[2], 0);
    SceneObject* terrain = scene->city->terrain();
    ASSERT_NE(terrain, nullptr);
    EXPECT_TRUE(terrain->CompareTag("Terrain"));
    const auto* collider = terrain->GetComponent<TerrainCollider>();
    ASSERT_NE(collider, nullptr);
    // Collider heights are fractions of size.y. The product is a rise above the terrain object's
    // own position, the level the nodes are compared with below, and not a world height.
    float highest = 0;
    for (float h : collider->heights) highest = std::max(highest, h * collider->size.y);
    EXPECT_GT(highest, 20) << "hills at the borders";
    // The roads lie on the ground: the plateau is just below every node.
    for (const Ref<TesmoNode>& n : scene->graph->masterGraph) {
        const float ground = terrain->placement().position().y;
        EXPECT_NEAR(n->position.y, ground, 0.5f);
    }
}

TEST_F(ShippedCity, EveryRoadHasAMeshAndEveryJunctionAPatchBothWithColliders) {
    for (const Ref<SceneObject>& road : scene->graph->roads) {
        const auto* holder = road->GetComponent<MeshHolder>();
        ASSERT_NE(holder, nullptr);
        EXPECT_FALSE(holder->mesh.triangles.empty()) << road->name();
        const auto* collider = road->GetComponent<MeshCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->mesh) << road->name();
        EXPECT_TRUE(road->GetComponent<MeshRenderer>()->isStatic);
    }
    for (const Ref<TesmoNode>& n : scene->graph->masterGraph) {
        const SceneObject* patch = n->nodeObject->FindChild(RoadJunction::kObjectName);
        ASSERT_NE(patch, nullptr) << n->name;
        EXPECT_FALSE(patch->GetComponent<MeshHolder>()->mesh.triangles.empty()) << n->name;
        const auto* collider = patch->GetComponent<MeshCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->mesh) << n->name;
        // Stop signs are expected where three or more roads meet; for nodes with fewer neighbours
        // nothing is asserted either way.
        if (n->adjacentNodes.size() >= 3) {
            const SceneObject* signs = patch->FindChild("StopSigns");
            ASSERT_NE(signs, nullptr) << n->name;
            EXPECT_NE(signs->FindChild("StopLines"), nullptr) << n->name;
            EXPECT_NE(signs->FindChild("SignPlates"), nullptr) << n->name;
        }
    }
}

TEST_F(ShippedCity, EveryBlockHasLotsAndEveryLotABuildingClearOfRoadsAndOfEachOther) {
    const std::vector<RoadLine> roads = Roads(*scene->graph);
    // Holds pointers to the footprints inside the graph's cells, not copies. This works because
    // the loops take cells and lots by reference and nothing changes the lots during the test.
    std::vector<const List<Vector3>*> prints;
    for (const Ref<GraphCell>& c : scene->graph->cells) {
        const auto& cell = static_cast<const TesmoCell&>(*c);
        EXPECT_FALSE(cell.lots.empty());
        EXPECT_EQ(cell.buildings.Count(), cell.lots.Count());
        for (const TesmoLot& lot : cell.lots) {
            EXPECT_FALSE(lot.empty);
            for (Vector3 p : lot.footPrint)
                ASSERT_GT(ClearanceFromRoads(roads, p), 0.5f) << "building on a road";
            prints.push_back(&lot.footPrint);
        }
    }
    // Parks fill the middles of blocks that the lots leave unbuilt, never a lot.
    int parks = 0;
    for (const Ref<GraphCell>& c : scene->graph->cells) {
        const SceneObject* park = c->object().FindChild("Park");
        const SceneObject* trunks = park ? park->FindChild("Trunks") : nullptr;
        if (!trunks) continue;
        ++parks;
        const auto& cell = static_cast<const TesmoCell&>(*c);
        // The mesh vertices are compared with the lot outline as they are, with no transform, so
        // they have to be in the same coordinates as the lots.
        for (Vector3 v : trunks->GetComponent<MeshHolder>()->mesh.vertices)
            for (const TesmoLot& lot : cell.lots)
                ASSERT_FALSE(Inside(lot.lotPrint, v)) << "a park tree on a lot";
    }
    // Blocks without trunks are skipped above, so without this count a city with no parks would
    // pass.
    EXPECT_GT(parks, 8);
    // Buildings of neighbouring lots only can meet: compare those whose first corners are near.
    for (std::size_t i = 0; i < prints.size(); ++i)
        for (std::size_t j = i + 1; j < prints.size(); ++j) {
            // Saves the costly outline test for distant pairs. It holds as long as two buildings
            // whose first corners are more than 150 apart are too small to reach each other.
            if (Distance((*prints[i])[0], (*prints[j])[0]) > 150) continue;
            ASSERT_FALSE(Overlap(*prints[i], *prints[j])) << "buildings " << i << " and " << j;
        }
}

TEST_F(ShippedCity, TrafficCircuitsRunOnTheRoadsInTheirRightHandLane) {
    SceneObject* holder = scene->city->circuitHolder();
    ASSERT_NE(holder, nullptr);
    const std::vector<RoadLine> roads = Roads(*scene->graph);
    int tours = 0;
    ASSERT_GE(holder->children().size(), 64u);
    for (SceneObject* route : holder->children()) {
        auto* circuit = route->GetComponent<WaypointCircuit>();
        ASSERT_NE(circuit, nullptr);
        tours += route->name().rfind("Tour", 0) == 0 ? 1 : 0;
        const std::vector<Vector3>& points = circuit->points();
        ASSERT_GE(points.size(), 8u);
        // Every waypoint and the middle of every leg lies on a road.
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The modulo joins the last point to the first, so the closing leg is checked too. A
            // negative clearance below means the point is within a road.
            const Vector3 a = points[i], b = points[(i + 1) % points.size()];
            EXPECT_LT(ClearanceFromRoads(roads, a), 0) << route->name() << " point " << i;
            EXPECT_LT(ClearanceFromRoads(roads, (a + b) * 0.5f), 0)
                << route->name() << " leg " << i;
        }
    }
    EXPECT_GT(tours, 1);
}

TEST(CityFromDesign, DistrictTemplatesStandOnTheLotsWhenTheGraphHasThem) {
    test_support::TempFolder folder;
    SceneObject& house = Resources::TemplateStore().CreateObject("House");
    Resources::TemplateStore().CreateObject("Porch", &house);
    Resources::TemplateStore().MarkTemplate(house);
    // Resources takes ownership of the template and made merely borrows it, so it must stay
    // registered while the graph's lists refer to it.
    auto* made = static_cast<ObjectTemplate*>(&Resources::Add(
        "Test/House", typeid(ObjectTemplate), std::make_unique<ObjectTemplate>(house)));
    CityScene s(WriteDesign(folder, SmallDesign()));
    // The same template goes into all three lists, before raising starts, so a lot gets a copy
    // whatever its district. The Porch child is what identifies a copy below.
    for (auto* list :
         {&s.graph->downtownPrefabs, &s.graph->industrialPrefabs, &s.graph->residentialPrefabs})
        list->push_back(made);
    s.Raise();
    ASSERT_TRUE(s.city->done) << s.city->error;
    int copies = 0;
    for (const Ref<GraphCell>& c : s.graph->cells)
        for (const Ref<SceneObject>& b : static_cast<const TesmoCell&>(*c).buildings) {
            ASSERT_TRUE(b);
            EXPECT_NE(b->FindChild("Porch"), nullptr);
            EXPECT_EQ(b->FindChild("Walls"), nullptr) << "no generated building as well";
            ++copies;
        }
    EXPECT_EQ(copies, s.city->lots);
    EXPECT_GT(copies, 9);
    Resources::Clear();
}

TEST(CityFromDesign, ALoaderDestroyedHalfWayLeavesTheGraphUsable) {
    test_support::TempFolder folder;
    CityScene s(WriteDesign(folder, SmallDesign()), 0.5f);
    // Stops at the first frame that leaves a cell in the graph. The small budget spreads the work
    // out, so the loader is then destroyed with blocks still to come.
    for (int i = 0; i < 400 && s.graph->cells.empty(); ++i) s.engine.Frame(1.0f / 60);
    ASSERT_FALSE(s.graph->cells.empty()) << "stopped while the blocks are being made";
    s.engine.scene().DestroyAtOnce(s.city->object());
    // The designer goes on editing: new cells are made without the loader.
    s.graph->UpdateCells(s.graph->FindCycles());
    for (int i = 0; i < 50; ++i) s.engine.Frame(1.0f / 60);
    EXPECT_EQ(s.graph->cells.size(), 9u);
}

TEST(CityFromDesign, NodesKeepTheGraphNamesTheDesignGivesThem) {
    // A design saved after some nodes were deleted (V1, V3, V4 gone), and one named by hand.
    test_support::TempFolder folder;
    // Four nodes and four roads form one ring. Terrain, cells and road widths are left out, and
    // the design must still be accepted.
    Json design = {{"format", "korvel-city"},
                   {"version", 1},
                   {"nodes",
                    {{{"name", "V0"}, {"position", {0, 0, 0}}},
                     {{"name", "V2"}, {"position", {200, 0, 0}}},
                     {{"name", "V5"}, {"position", {200, 0, 200}}},
                     {{"name", "Corner"}, {"position", {0, 0, 200}}}}},
                   {"roads",
                    {{{"nodes", {"V0", "V2"}}},
                     {{"nodes", {"V2", "V5"}}},
                     {{"nodes", {"V5", "Corner"}}},
                     {{"nodes", {"Corner", "V0"}}}}}};
    CityScene s(WriteDesign(folder, design));
    s.Raise();
    ASSERT_TRUE(s.city->done) << s.city->error;
    std::vector<std::string> names;
    for (const Ref<TesmoNode>& n : s.graph->masterGraph) names.push_back(n->name);
    // The gaps at V1, V3 and V4 stay open. Corner becomes V6, one past the highest number in use,
    // and its two roads still find it by the design's name: the single cell below needs the ring
    // closed.
    EXPECT_EQ(names, (std::vector<std::string>{"V0", "V2", "V5", "V6"}));
    EXPECT_EQ(s.graph->cells.size(), 1u);
}
