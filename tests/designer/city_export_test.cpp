// "Export": the designed city's meshes as a glTF file in the data folder, which parses as JSON
// and holds one mesh per shown mesh of the city (terrain, roads, blocks, buildings and their
// panels, not the designer's node markers), each with accessors as long as the mesh.
#include "designer/city_export.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/render/mesh_holder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/terrain_renderer.h"
#include "engine/settings/settings_store.h"
#include "roadgraph/city/city_digest.h"
#include "roadgraph/city/tesmo_cell.h"
#include "tests/designer/designer_fixture.h"
#include "tests/engine/settings/temp_folder.h"

using namespace korvel;
using namespace korvel::testing;

namespace {

class CityExport : public DesignerFixture {
  protected:
    CityExport() {
        SettingsStore::SetFolder(data.path());
        terrainObject->AddComponent<TerrainRenderer>();
        designer->spacing = 250;  // 1000 m of terrain: 3 x 3 nodes, 2 x 2 blocks
        designer->StartSequence(designer->CreateGridCity(), "CreateGridCity");
        for (int i = 0; i < 2000 && (designer->showGridProgress || Busy()); ++i) Frame();
    }
    ~CityExport() override { SettingsStore::SetFolder({}); }
    bool Busy() const {
        for (const Ref<GraphCell>& c : graph->cells)
            if (dynamic_cast<const TesmoCell&>(*c).processing()) return true;
        return false;
    }

    test_support::TempFolder data;
};

TEST_F(CityExport, WritesEveryShownMeshOfTheCityWithAccessorsAsLongAsTheMeshes) {
    ASSERT_EQ(graph->cells.Count(), 4);
    const std::string file = designer->ExportCity();
    ASSERT_EQ(file, (data / "export/city.gltf").string());
    std::ifstream in(file);
    const nlohmann::json doc = nlohmann::json::parse(in);  // throws (fails) on bad JSON
    EXPECT_EQ(doc["asset"]["version"], "2.0");

    // What the scene shows: the terrain's mesh and every rendered mesh under the graph.
    std::size_t vertices =
        terrainObject->GetComponent<TerrainRenderer>()->UpdatedMesh().vertices.size();
    std::size_t indices =
        terrainObject->GetComponent<TerrainRenderer>()->UpdatedMesh().triangles.size();
    int buildings = 0, shown = 1;
    for (SceneObject* o : HierarchyOrder(graph->object())) {
        const auto* holder = o->GetComponent<MeshHolder>();
        if (!holder || !o->GetComponent<MeshRenderer>() || holder->mesh.triangles.empty()) continue;
        if (o->tag() == graph->nodeTag || !o->activeInHierarchy()) continue;
        vertices += holder->mesh.vertices.size();
        indices += holder->mesh.triangles.size();
        ++shown;
        for (const SceneObject* p = o; p; p = p->parent())
            if (p->name().rfind("Building", 0) == 0) {
                ++buildings;
                break;
            }
    }
    ASSERT_GT(buildings, 4);

    const auto& accessors = doc["accessors"];
    std::size_t gltfVertices = 0, gltfIndices = 0;
    bool terrain = false;
    for (const auto& mesh : doc["meshes"]) {
        const auto& primitive = mesh["primitives"][0];
        const int positions = accessors[primitive["attributes"]["POSITION"].get<int>()]["count"];
        if (primitive["attributes"].contains("NORMAL")) {
            EXPECT_EQ(accessors[primitive["attributes"]["NORMAL"].get<int>()]["count"], positions);
        }
        gltfVertices += static_cast<std::size_t>(positions);
        gltfIndices += accessors[primitive["indices"].get<int>()]["count"].get<std::size_t>();
        terrain |= mesh["name"] == "Terrain";
        EXPECT_NE(mesh["name"], "Graphic") << "a node marker";
    }
    EXPECT_TRUE(terrain);
    EXPECT_EQ(doc["meshes"].size(), static_cast<std::size_t>(shown));
    EXPECT_EQ(gltfVertices, vertices);
    EXPECT_EQ(gltfIndices, indices);
}

TEST_F(CityExport, WithoutADataFolderNothingIsWrittenAndTheUserIsTold) {
    SettingsStore::SetFolder("/proc/korvel-no-such-folder");
    EXPECT_EQ(designer->ExportCity(), "");
    EXPECT_EQ(designer->logs.rfind("Cannot write", 0), 0u) << designer->logs;
}

}  // namespace
