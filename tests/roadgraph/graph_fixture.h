// A road graph in a fresh engine for the editing tests: nodes placed by (x, z), layers named
// after the graph's tags, and the engine stepped frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/component_api.h"
#include "roadgraph/tesmo_graph.h"

namespace korvel {
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace korvel

namespace korvel::testing {

class GraphFixture : public ::testing::Test {
  protected:
    GraphFixture() {
        Layers::SetName(8, "Terrain");
        Layers::SetName(9, "Cell");
        Layers::SetName(10, "Road");
        Layers::SetName(11, "Node");
        graphObject = &engine.scene().CreateObject("Graph");
        graph = &graphObject->AddComponent<TesmoGraph>();
    }
    ~GraphFixture() override { Layers::ResetNames(); }

    TesmoNode& Node(float x, float z, float scale = 1) {
        Ref<TesmoNode> n = graph->NewMasterNode({x, 0, z}, scale);
        EXPECT_TRUE(n);
        return *n;
    }
    bool Connect(TesmoNode& a, TesmoNode& b, float roadWidth = 10) {
        return graph->ConnectNodes(a, b, roadWidth, 6, 12);
    }
    static std::vector<std::string> Names(const List<Ref<TesmoNode>>& nodes) {
        std::vector<std::string> out;
        for (const Ref<TesmoNode>& n : nodes) out.push_back(n ? n->name : "<absent>");
        return out;
    }

    Engine engine;
    SceneObject* graphObject = nullptr;
    TesmoGraph* graph = nullptr;
};

}  // namespace korvel::testing
