// The glTF export: a document common tools read, whose accessors match the meshes, mirrored
// into glTF's right-handed frame.
#include "engine/mesh/gltf_export.h"

#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>

namespace korvel {
namespace {

// A flat unit square from x to x + 1 at y = 0. Its two triangles share corners, hence 4 vertices
// but 6 indices in the counts checked below.
Mesh Quad(float x) {
    Mesh m;
    m.vertices = {{x, 0, 0}, {x, 0, 1}, {x + 1, 0, 1}, {x + 1, 0, 0}};
    m.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m.triangles = {0, 1, 2, 0, 2, 3};
    m.RecalculateNormals();
    return m;
}

// Decodes the base64 part of a data URI, which starts after the comma. Each digit adds 6 bits, and
// a byte is taken from the top whenever 8 or more are waiting. For "TWE=" the count runs 6, 12
// (byte out, 4 left), 10 (byte out, 2 left), then the padding ends the loop and the 2 spare bits
// are dropped.
std::vector<std::uint8_t> Decode(const std::string& uri) {
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::string data = uri.substr(uri.find(',') + 1);
    std::vector<std::uint8_t> out;
    std::uint32_t bits = 0;
    int have = 0;
    for (char c : data) {
        if (c == '=') break;
        bits = (bits << 6) | static_cast<std::uint32_t>(digits.find(c));
        have += 6;
        if (have >= 8) {
            have -= 8;
            out.push_back(static_cast<std::uint8_t>((bits >> have) & 0xff));
        }
    }
    return out;
}

TEST(GltfExport, AccessorsMatchTheMeshesAndTheBufferHoldsThem) {
    Mesh road = Quad(2);
    Mesh roofOnly;  // no triangles: left out
    roofOnly.vertices = {{0, 0, 0}};
    Mesh wall = Quad(-5);
    // Without uv the exported primitive must lack the attribute altogether.
    wall.uv.clear();
    const auto doc =
        nlohmann::json::parse(GltfDocument({{"Road", road}, {"Empty", roofOnly}, {"Wall", wall}}));

    EXPECT_EQ(doc["asset"]["version"], "2.0");
    ASSERT_EQ(doc["meshes"].size(), 2u);
    ASSERT_EQ(doc["nodes"].size(), 2u);
    // Index 1 is the third mesh passed in: the empty one takes no slot, and the order of the rest
    // is kept.
    EXPECT_EQ(doc["nodes"][1]["name"], "Wall");
    const auto& accessors = doc["accessors"];
    const auto& first = doc["meshes"][0]["primitives"][0];
    EXPECT_EQ(accessors[first["attributes"]["POSITION"].get<int>()]["count"], 4);
    EXPECT_EQ(accessors[first["attributes"]["TEXCOORD_0"].get<int>()]["count"], 4);
    EXPECT_EQ(accessors[first["indices"].get<int>()]["count"], 6);
    EXPECT_FALSE(doc["meshes"][1]["primitives"][0]["attributes"].contains("TEXCOORD_0"));

    // The views cover the buffer, and the data URI decodes to its stated length.
    const std::vector<std::uint8_t> bytes = Decode(doc["buffers"][0]["uri"]);
    ASSERT_EQ(bytes.size(), doc["buffers"][0]["byteLength"].get<std::size_t>());
    for (const auto& view : doc["bufferViews"])
        EXPECT_LE(view["byteOffset"].get<std::size_t>() + view["byteLength"].get<std::size_t>(),
                  bytes.size());

    // The first position, mirrored in x; its bounds are the mirrored ones.
    const auto& position = accessors[first["attributes"]["POSITION"].get<int>()];
    // Follows accessor to view to byte offset. The accessor's own offset is not added, so this
    // relies on the positions starting where their view does.
    const std::size_t at = doc["bufferViews"][position["bufferView"].get<int>()]["byteOffset"];
    float x = 0;
    std::memcpy(&x, bytes.data() + at, sizeof x);
    EXPECT_FLOAT_EQ(x, -2);
    // Mirroring swaps the ends of the range: x from 2 to 3 becomes -3 to -2, so the bounds must be
    // taken after the flip.
    EXPECT_FLOAT_EQ(position["min"][0].get<float>(), -3);
    EXPECT_FLOAT_EQ(position["max"][0].get<float>(), -2);
}

}  // namespace
}  // namespace korvel
